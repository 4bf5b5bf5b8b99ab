// The Indonesian date fields: what they show for a "yyyy-mm-dd" value, and a text typed over a filled
// field key by key, as a cashier types it.
import type { Locator } from '@playwright/test';

// "2026-01-05" → "05/01/2026".
export function shownDate(isoDate: string): string {
  const [year, month, day] = isoDate.split('-');
  return `${day}/${month}/${year}`;
}

export async function typeOver(field: Locator, text: string): Promise<void> {
  await field.click();
  await field.press('ControlOrMeta+a');
  await field.pressSequentially(text);
}
