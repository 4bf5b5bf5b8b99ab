// The export runner of a list page: one export at a time, aborted when what the list shows changes.
import { useCallback, useEffect, useRef, useState } from 'react';
import { EXPORT_FAILED_TEXT } from './exportTexts';

export type ExportTask = (signal: AbortSignal) => Promise<void>;

export interface ExportRunner {
  exporting: boolean;
  exportError: string;
  runExport: (task: ExportTask) => Promise<void>;
  // Ends the running export as a key change does: no text, no file.
  cancelExport: () => void;
}

export function useExport(key: string): ExportRunner {
  const [exporting, setExporting] = useState(false);
  const [exportError, setExportError] = useState('');
  const [shownKey, setShownKey] = useState(key);
  const running = useRef<AbortController | null>(null);

  // Another list: back to rest at once (the running export is aborted by the effect below).
  if (shownKey !== key) {
    setShownKey(key);
    setExporting(false);
    setExportError('');
  }

  useEffect(
    () => () => {
      running.current?.abort();
      running.current = null;
    },
    [key],
  );

  const runExport = useCallback(async (task: ExportTask) => {
    if (running.current) return;
    const controller = new AbortController();
    running.current = controller;
    setExporting(true);
    setExportError('');
    try {
      await task(controller.signal);
    } catch (error) {
      if (!controller.signal.aborted) setExportError(error instanceof Error && error.message ? error.message : EXPORT_FAILED_TEXT);
    } finally {
      if (running.current === controller) {
        running.current = null;
        setExporting(false);
      }
    }
  }, []);

  const cancelExport = useCallback(() => {
    running.current?.abort();
    running.current = null;
    setExporting(false);
  }, []);

  return { exporting, exportError, runExport, cancelExport };
}
