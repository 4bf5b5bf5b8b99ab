// The printer tab's buttons, each disabled by the tab's busy rules.
import { openAppSettings, openBluetoothSettings } from '@/features/printing/transports/androidBridge';
import { hasNativePrintTransport } from '@/features/printing/transports/transportKind';
import type { PrinterSettingsState } from './usePrinterSettings';
import * as text from './printerSettingsTexts';

const BUTTON = 'rounded-lg border px-3 py-2';

export function PrinterActions({ state }: { state: PrinterSettingsState }) {
  const { kind, preferred, printers, connected, connecting, disconnecting, testing, busy } = state;
  const canTest = preferred != null && !busy && (hasNativePrintTransport() || connected);
  const canUnpair = !disconnecting && (preferred != null || printers.length > 0 || connected);
  return (
    <div className="flex flex-wrap gap-2">
      <button type="button" className={BUTTON} disabled={busy} onClick={() => void state.connect()}>
        {connecting ? text.BUTTON_CONNECTING : connected ? text.BUTTON_RECONNECT : text.BUTTON_CONNECT}
      </button>
      <button type="button" className={BUTTON} disabled={!canTest} onClick={() => void state.testPrint()}>
        {testing ? text.BUTTON_TESTING : text.BUTTON_TEST}
      </button>
      <button type="button" className={BUTTON} disabled={!canUnpair} onClick={() => void state.unpair()}>
        {disconnecting ? text.BUTTON_UNPAIRING : text.BUTTON_UNPAIR}
      </button>
      <button type="button" className={BUTTON} disabled={busy} onClick={() => void state.refresh(true)}>
        {text.BUTTON_RECHECK}
      </button>
      {kind === 'android' && (
        <>
          <button type="button" className={BUTTON} disabled={busy} onClick={openBluetoothSettings}>
            {text.BUTTON_BLUETOOTH_SETTINGS}
          </button>
          <button type="button" className={BUTTON} disabled={busy} onClick={openAppSettings}>
            {text.BUTTON_APP_SETTINGS}
          </button>
        </>
      )}
    </div>
  );
}
