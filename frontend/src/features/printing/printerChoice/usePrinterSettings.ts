// State and actions of the printer tab: the listing, the preferred printer, its feed and cut, connect, test
// print and unpairing. Nothing changes once the tab has gone.
import { useCallback, useEffect, useRef, useState } from 'react';
import { buildTestPrintEscPos, type ReceiptSettings } from '@/features/printing/escpos';
import {
  connectReceiptPrinter,
  disconnectReceiptPrinters,
  isReceiptPrinterConnected,
  listReceiptPrinters,
} from '@/features/printing/transports/printers';
import { sendEscPos } from '@/features/printing/transports/sendEscPos';
import { printTransportKind } from '@/features/printing/transports/transportKind';
import { webSerial } from '@/features/printing/transports/webSerial';
import type { PrintTransportKind, ThermalPrinter } from '@/features/printing/types';
import { loadPreferredPrinter, PRINTER_CHANGED_EVENT, savePreferredPrinter } from './preferredPrinter';
import * as text from './printerSettingsTexts';
import { readReceiptSettings, saveReceiptSettings } from './receiptSettingsStore';

/** The text of a failure; the desktop commands reject with plain text, not errors. */
export function failureText(error: unknown, fallback?: string): string {
  if (error instanceof Error) return error.message || fallback || String(error);
  if (typeof error === 'string' && error) return error;
  return fallback ?? String(error);
}

const isChooserClosed = (error: unknown) => (error as { name?: unknown } | null)?.name === 'NotFoundError';

export function usePrinterSettings(storeName: string | null | undefined) {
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
      // Android lists only paired devices: a stored printer missing there is gone; elsewhere it may just be off.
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
    // Taken before listing: a probe of the agent may store its own printer as the preferred one meanwhile.
    const chosen = preferred;
    setError(null);
    setTestSent(false);
    setConnecting(true);
    try {
      const list = await listReceiptPrinters({ requestPermission: true });
      let target: ThermalPrinter | null | undefined = chosen ? list.find((printer) => printer.id === chosen.id) : undefined;
      if (!target) {
        if (list.length === 0) {
          // A browser grants its first serial port only through its chooser, and this click is the gesture that
          // may open it; elsewhere an empty list means nothing is paired.
          if (!(printTransportKind() === 'browser' && webSerial())) {
            throw new Error(printTransportKind() === 'android' ? text.NOT_FOUND_ANDROID : text.NOT_FOUND_ELSEWHERE);
          }
          target = null;
        } else if (list.length > 1) {
          throw new Error(text.PICK_FROM_LIST);
        } else {
          target = list[0];
          savePreferredPrinter(target);
        }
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

  return {
    kind,
    printers,
    preferred,
    settings,
    connected,
    checking,
    connecting,
    disconnecting,
    testing,
    error,
    testSent,
    busy: checking || connecting || disconnecting || testing,
    refresh,
    choose,
    connect,
    testPrint,
    unpair,
    changeSettings,
  };
}

export type PrinterSettingsState = ReturnType<typeof usePrinterSettings>;
