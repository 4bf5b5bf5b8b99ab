// The printer tab: choose, connect and test the receipt printer, and set its feed and cut.
import { Spinner } from '@heroui/react';
import { hasNativePrintTransport } from '@/features/printing/transports/transportKind';
import { browserOffersBluetoothOrSerial } from '@/features/printing/transports/webSerial';
import { PrinterActions } from './PrinterActions';
import { PrinterList } from './PrinterList';
import { PrinterReceiptOptions } from './PrinterReceiptOptions';
import * as text from './printerSettingsTexts';
import { useAgentUnavailable } from './useAgentAvailability';
import { usePrinterSettings } from './usePrinterSettings';

export interface ReceiptPrinterSettingsProps {
  /** The current store's name, printed on the test print. */
  storeName: string | null | undefined;
}

export function ReceiptPrinterSettings({ storeName }: ReceiptPrinterSettingsProps) {
  const state = usePrinterSettings(storeName);
  const { kind, checking, error, testSent, preferred } = state;
  const agentUnavailable = useAgentUnavailable(kind === 'desktop');
  return (
    <section className="flex flex-col gap-4" aria-labelledby="printer-struk-heading">
      <h2 id="printer-struk-heading" className="text-xl font-bold">
        {text.PRINTER_TAB_HEADING}
      </h2>
      <p className="text-sm text-default-600">{text.PRINTER_TAB_INTRO[kind]}</p>
      {!hasNativePrintTransport() && !browserOffersBluetoothOrSerial() && <p className="text-sm">{text.USE_DESKTOP_APP}</p>}
      {kind === 'agent' && <p className="text-sm">{text.AGENT_ACTIVE}</p>}
      {agentUnavailable && (
        <p role="status" className="text-sm text-warning">
          {text.AGENT_UNAVAILABLE}
        </p>
      )}

      {checking && (
        <p className="flex items-center text-sm" role="status">
          <Spinner size="sm" />
          {text.CHECKING_PRINTERS}
        </p>
      )}

      <PrinterList kind={kind} printers={state.printers} preferred={preferred} connected={state.connected} onChoose={state.choose} />
      {preferred && <PrinterReceiptOptions settings={state.settings} disabled={state.busy} onChange={state.changeSettings} />}

      {error && (
        <p role="alert" className="text-sm text-danger">
          ⚠ {error}
        </p>
      )}
      {testSent && (
        <p role="status" className="text-sm text-success">
          {text.TEST_SENT}
        </p>
      )}

      <PrinterActions state={state} />
    </section>
  );
}
