// The printer this browser profile prints on, kept across reloads.
import type { ThermalPrinter } from '@/features/printing/types';

export const PREFERRED_PRINTER_KEY = 'lumaro.preferred-thermal-printer';
export const PRINTER_CHANGED_EVENT = 'lumaro:printer-changed';

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

export function loadPreferredPrinter(): ThermalPrinter | null {
  const text = storage()?.getItem(PREFERRED_PRINTER_KEY);
  if (text == null) return null;
  try {
    const printer = JSON.parse(text) as ThermalPrinter | null;
    return printer && typeof printer === 'object' ? printer : null;
  } catch {
    return null;
  }
}

/** Stores the printer (or removes it for none) and tells the page's listeners. */
export function savePreferredPrinter(printer: ThermalPrinter | null | undefined): void {
  const store = storage();
  if (printer) store?.setItem(PREFERRED_PRINTER_KEY, JSON.stringify(printer));
  else store?.removeItem(PREFERRED_PRINTER_KEY);
  if (typeof window !== 'undefined' && typeof window.dispatchEvent === 'function') {
    window.dispatchEvent(new CustomEvent(PRINTER_CHANGED_EVENT));
  }
}
