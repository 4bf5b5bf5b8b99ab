// Re-renders on every change that may switch report printing on or off: the switch, another window's storage,
// the printer and the page's visibility; `onChange` runs after each.
import { useEffect, useReducer, useRef } from 'react';
import { PRINTER_CHANGED_EVENT } from '@/features/printing';
import { AI_REPORT_PRINT_CHANGED_EVENT } from './printDevice';

export function usePrintSignals(onChange?: () => void): number {
  const [version, bump] = useReducer((n: number) => n + 1, 0);
  const latest = useRef(onChange);
  latest.current = onChange;
  useEffect(() => {
    const changed = () => {
      bump();
      latest.current?.();
    };
    window.addEventListener(AI_REPORT_PRINT_CHANGED_EVENT, changed);
    window.addEventListener('storage', changed);
    window.addEventListener(PRINTER_CHANGED_EVENT, changed);
    document.addEventListener('visibilitychange', changed);
    return () => {
      window.removeEventListener(AI_REPORT_PRINT_CHANGED_EVENT, changed);
      window.removeEventListener('storage', changed);
      window.removeEventListener(PRINTER_CHANGED_EVENT, changed);
      document.removeEventListener('visibilitychange', changed);
    };
  }, []);
  return version;
}
