// The printer tab: choose, connect and test the receipt printer, and set its feed and cut.
import { Spinner } from '@heroui/react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { buildTestPrintEscPos, type CutMode, type ReceiptSettings } from '@/features/printing/escpos';
import { MAX_FEED_LINES } from '@/features/printing/escpos/receiptSettings';
import { openAppSettings, openBluetoothSettings } from '@/features/printing/transports/androidBridge';
import {
  connectReceiptPrinter,
  disconnectReceiptPrinters,
  isReceiptPrinterConnected,
  listReceiptPrinters,
} from '@/features/printing/transports/printers';
import { sendEscPos } from '@/features/printing/transports/sendEscPos';
import { hasNativePrintTransport, printTransportKind } from '@/features/printing/transports/transportKind';
import { browserOffersBluetoothOrSerial } from '@/features/printing/transports/webSerial';
import type { PrintTransportKind, ThermalPrinter } from '@/features/printing/types';
import { loadPreferredPrinter, PRINTER_CHANGED_EVENT, savePreferredPrinter } from './preferredPrinter';
import * as text from './printerSettingsTexts';
import { readReceiptSettings, saveReceiptSettings } from './receiptSettingsStore';

function failureText(error: unknown, fallback?: string): string {
  if (error instanceof Error) return error.message || fallback || String(error);
  if (typeof error === 'string' && error) return error;
  return fallback ?? String(error);
}

const isChooserClosed = (error: unknown) => (error as { name?: unknown } | null)?.name === 'NotFoundError';

export interface ReceiptPrinterSettingsProps {
  /** The current store's name, printed on the test print. */
  storeName: string | null | undefined;
}

export function ReceiptPrinterSettings({ storeName }: ReceiptPrinterSettingsProps) {
  const [kind, setKind] = useState<PrintTransportKind>(() => printTransportKind());
  const [printers, setPrinters] = useState<ThermalPrinter[]>([]);
  const [preferred, setPreferred] = useState<ThermalPrinter | null>(() => loadPreferredPrinter());
  const [settings, setSettings] = useState<ReceiptSettings>(() => readReceiptSettings(loadPreferredPrinter()?.id));
  const [connected, setConnected] = useState(false);
  const [checking, setChecking] = useState(true);
  const [connecting, setConnecting] = useState(false);
  const [disconnecting, setDisconnecting] = useState(false);
  const [testing, setTesting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [testSent, setTestSent] = useState(false);
  const shown = useRef(true);
  const actionRunning = useRef(false);
  actionRunning.current = connecting || disconnecting || testing;

  const refresh = useCallback(async (requestPermission: boolean) => {
    setChecking(true);
    setError(null);
    try {
      const list = await listReceiptPrinters({ requestPermission });
      if (!shown.current) return;
      const stored = loadPreferredPrinter();
      const listed = stored ? list.find((printer) => printer.id === stored.id) : undefined;
      setPrinters(list);
      setPreferred(listed ?? (printTransportKind() === 'android' ? null : stored));
      setConnected(isReceiptPrinterConnected());
    } catch (failure) {
      if (!shown.current) return;
      setError(failureText(failure, text.CHECK_FAILED));
      if (printTransportKind() === 'android') {
        setPrinters([]);
        setPreferred(null);
        setConnected(false);
      }
    } finally {
      if (shown.current) {
        setChecking(false);
        setKind(printTransportKind());
      }
    }
  }, []);

  useEffect(() => {
    shown.current = true;
    void refresh(false);
    return () => {
      shown.current = false;
    };
  }, [refresh]);

  useEffect(() => {
    const onChange = () => {
      setPreferred(loadPreferredPrinter());
      setConnected(isReceiptPrinterConnected());
    };
    window.addEventListener(PRINTER_CHANGED_EVENT, onChange);
    return () => window.removeEventListener(PRINTER_CHANGED_EVENT, onChange);
  }, []);

  // Coming back from the system's Bluetooth settings on Android.
  useEffect(() => {
    if (kind !== 'android') return undefined;
    const onFocus = () => {
      if (!actionRunning.current) void refresh(false);
    };
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [kind, refresh]);

  const preferredId = preferred?.id;
  useEffect(() => setSettings(readReceiptSettings(preferredId)), [preferredId]);

  const choose = (printer: ThermalPrinter) => {
    savePreferredPrinter(printer);
    setError(null);
  };

  const connect = async () => {
    if (connecting || disconnecting) return;
    const chosen = preferred;
    setError(null);
    setTestSent(false);
    setConnecting(true);
    try {
      const list = await listReceiptPrinters({ requestPermission: true });
      let target = chosen ? list.find((printer) => printer.id === chosen.id) : undefined;
      if (!target) {
        if (list.length === 0) {
          throw new Error(printTransportKind() === 'android' ? text.NOT_FOUND_ANDROID : text.NOT_FOUND_ELSEWHERE);
        }
        if (list.length > 1) throw new Error(text.PICK_FROM_LIST);
        target = list[0];
        savePreferredPrinter(target);
      }
      const result = await connectReceiptPrinter(target);
      if (!shown.current) return;
      setPrinters(result);
      setPreferred(loadPreferredPrinter());
      setConnected(isReceiptPrinterConnected());
    } catch (failure) {
      if (shown.current) setError(isChooserClosed(failure) ? text.CHOOSER_CLOSED : failureText(failure));
    } finally {
      if (shown.current) {
        setConnecting(false);
        setKind(printTransportKind());
      }
    }
  };

  const testPrint = async () => {
    if (!preferred || testing) return;
    setError(null);
    setTestSent(false);
    setTesting(true);
    try {
      await sendEscPos(preferred, buildTestPrintEscPos(storeName, readReceiptSettings(preferred.id)));
      if (!shown.current) return;
      setConnected(isReceiptPrinterConnected());
      setTestSent(true);
    } catch (failure) {
      if (shown.current) setError(failureText(failure));
    } finally {
      if (shown.current) setTesting(false);
    }
  };

  const unpair = async () => {
    if (disconnecting) return;
    setError(null);
    setTestSent(false);
    setDisconnecting(true);
    try {
      await disconnectReceiptPrinters();
      if (!shown.current) return;
      setPrinters([]);
      setPreferred(null);
      setConnected(false);
    } catch (failure) {
      if (shown.current) setError(failureText(failure));
    } finally {
      if (shown.current) setDisconnecting(false);
    }
  };

  const changeSettings = (change: Partial<ReceiptSettings>) => {
    if (!preferred) return;
    try {
      saveReceiptSettings(preferred.id, { ...settings, ...change });
    } catch (failure) {
      setError(failureText(failure));
    }
    setSettings(readReceiptSettings(preferred.id));
    setTestSent(false);
  };

  const busy = checking || connecting || disconnecting || testing;
  const native = hasNativePrintTransport();
  const canTest = preferred != null && !busy && (native || connected);
  const canUnpair = !disconnecting && (preferred != null || printers.length > 0 || connected);

  return (
    <section className="flex flex-col gap-4" aria-labelledby="printer-struk-heading">
      <h2 id="printer-struk-heading" className="text-xl font-bold">
        {text.PRINTER_TAB_HEADING}
      </h2>
      <p className="text-sm text-default-600">{text.PRINTER_TAB_INTRO[kind]}</p>
      {!native && !browserOffersBluetoothOrSerial() && <p className="text-sm">{text.USE_DESKTOP_APP}</p>}
      {kind === 'agent' && <p className="text-sm">{text.AGENT_ACTIVE}</p>}

      {checking && (
        <p className="flex items-center text-sm" role="status">
          <Spinner size="sm" />
          {text.CHECKING_PRINTERS}
        </p>
      )}

      <div role="region" aria-label={text.PRINTER_LIST_LABEL} className="flex max-h-72 flex-col gap-2 overflow-y-auto">
        {printers.length === 0 ? (
          <div className="rounded-lg border border-dashed p-4 text-sm">
            <p className="font-semibold">{text.EMPTY_LIST}</p>
            <p>{text.EMPTY_LIST_HINT[kind]}</p>
          </div>
        ) : (
          printers.map((printer) => {
            const isPreferred = printer.id === preferred?.id;
            const live = isPreferred && connected;
            return (
              <button
                key={printer.id}
                type="button"
                aria-pressed={isPreferred}
                onClick={() => choose(printer)}
                className={`flex items-center justify-between rounded-lg border p-3 text-left ${isPreferred ? 'border-primary' : ''}`}
              >
                <span className="flex flex-col">
                  <span className="font-semibold">{printer.name}</span>
                  <span className="text-xs text-default-500">
                    {printer.connection} · {live ? text.STATE_CONNECTED : text.STATE_AVAILABLE}
                  </span>
                </span>
                {isPreferred && <span className="text-sm">✓ {live ? text.MARK_CONNECTED : text.MARK_CHOSEN}</span>}
              </button>
            );
          })
        )}
      </div>

      {preferred && (
        <fieldset className="flex flex-col gap-2" disabled={busy}>
          <legend className="font-semibold">{text.SETTINGS_GROUP}</legend>
          <label className="flex flex-col gap-1 text-sm">
            {text.FEED_LABEL}
            <select
              value={settings.feedLines}
              onChange={(event) => changeSettings({ feedLines: Number(event.target.value) })}
              className="rounded border p-2"
            >
              {Array.from({ length: MAX_FEED_LINES + 1 }, (_, lines) => (
                <option key={lines} value={lines}>
                  {lines}
                  {text.FEED_UNIT}
                </option>
              ))}
            </select>
          </label>
          <label className="flex flex-col gap-1 text-sm">
            {text.CUT_LABEL}
            <select
              value={settings.cutMode}
              onChange={(event) => changeSettings({ cutMode: event.target.value as CutMode })}
              className="rounded border p-2"
            >
              {text.CUT_OPTIONS.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </select>
          </label>
          <p className="text-xs text-default-500">{text.SETTINGS_NOTE}</p>
        </fieldset>
      )}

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

      <div className="flex flex-wrap gap-2">
        <button type="button" className="rounded-lg border px-3 py-2" disabled={busy} onClick={() => void connect()}>
          {connecting ? text.BUTTON_CONNECTING : connected ? text.BUTTON_RECONNECT : text.BUTTON_CONNECT}
        </button>
        <button type="button" className="rounded-lg border px-3 py-2" disabled={!canTest} onClick={() => void testPrint()}>
          {testing ? text.BUTTON_TESTING : text.BUTTON_TEST}
        </button>
        <button type="button" className="rounded-lg border px-3 py-2" disabled={!canUnpair} onClick={() => void unpair()}>
          {disconnecting ? text.BUTTON_UNPAIRING : text.BUTTON_UNPAIR}
        </button>
        <button type="button" className="rounded-lg border px-3 py-2" disabled={busy} onClick={() => void refresh(true)}>
          {text.BUTTON_RECHECK}
        </button>
        {kind === 'android' && (
          <>
            <button type="button" className="rounded-lg border px-3 py-2" disabled={busy} onClick={openBluetoothSettings}>
              {text.BUTTON_BLUETOOTH_SETTINGS}
            </button>
            <button type="button" className="rounded-lg border px-3 py-2" disabled={busy} onClick={openAppSettings}>
              {text.BUTTON_APP_SETTINGS}
            </button>
          </>
        )}
      </div>
    </section>
  );
}
