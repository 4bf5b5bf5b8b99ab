// Feed and cut of each printer, kept in this device's browser storage under the printer's id.
import { defaultReceiptSettings, normalizeReceiptSettings, type ReceiptSettings } from '@/features/printing/escpos';

export const RECEIPT_SETTINGS_KEY_PREFIX = 'lumaro.receipt-settings:';

export function readReceiptSettings(printerId: string | null | undefined): ReceiptSettings {
  if (!printerId) return { ...defaultReceiptSettings };
  try {
    const text = localStorage.getItem(RECEIPT_SETTINGS_KEY_PREFIX + printerId);
    return text == null ? { ...defaultReceiptSettings } : normalizeReceiptSettings(JSON.parse(text));
  } catch {
    return { ...defaultReceiptSettings };
  }
}

/** Writes the normalised record; a storage failure reaches the caller. */
export function saveReceiptSettings(printerId: string, settings: Partial<ReceiptSettings>): void {
  localStorage.setItem(RECEIPT_SETTINGS_KEY_PREFIX + printerId, JSON.stringify(normalizeReceiptSettings(settings)));
}
