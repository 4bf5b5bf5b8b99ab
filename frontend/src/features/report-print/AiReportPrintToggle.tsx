// The printer tab's switch that lets this device print the admin's AI report jobs by itself.
import { useEffect, useState } from 'react';
import { isReceiptPrinterConnected, loadPreferredPrinter } from '@/features/printing';
import { isAiReportPrintingEnabled, setAiReportPrintingEnabled } from './printDevice';
import * as text from './reportPrintTexts';
import { useAdminPrintScope } from './useAdminPrintScope';
import { usePrintSignals } from './usePrintSignals';

export function AiReportPrintToggle() {
  const { storeId, userId, ready } = useAdminPrintScope();
  usePrintSignals();
  const [error, setError] = useState<string | null>(null);
  useEffect(() => setError(null), [storeId, userId]);
  if (!ready || !storeId || !userId) return null;

  const on = isAiReportPrintingEnabled(storeId, userId);
  const printerReady = loadPreferredPrinter() !== null && isReceiptPrinterConnected();
  const change = (wanted: boolean) => {
    if (wanted && !printerReady) {
      setError(text.TOGGLE_NEEDS_PRINTER);
      return;
    }
    try {
      setAiReportPrintingEnabled(storeId, userId, wanted);
      setError(null);
    } catch {
      setError(text.TOGGLE_NOT_SAVED);
    }
  };

  return (
    <section className="mt-6 flex flex-col gap-2 border-t border-separator pt-4">
      <label className="flex items-center gap-2 text-sm font-medium">
        <input type="checkbox" checked={on} disabled={!on && !printerReady} onChange={(event) => change(event.target.checked)} />
        {text.TOGGLE_LABEL}
      </label>
      <p className="text-sm text-default-600">{text.TOGGLE_NOTE}</p>
      {!printerReady && <p className="text-sm text-warning">{text.TOGGLE_NO_PRINTER}</p>}
      {error && (
        <p role="alert" className="text-sm text-danger">
          ⚠ {error}
        </p>
      )}
    </section>
  );
}
