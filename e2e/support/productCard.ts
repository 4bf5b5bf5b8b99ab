// A product card of the cashier's catalogue. Its name is all that it shows: the product's name, then its
// price and stock, so a card is found by the start of its name.
import type { Locator, Page } from '@playwright/test';

export function productCard(page: Page, name: string): Locator {
  const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return page.getByRole('button', { name: new RegExp(`^${escaped}\\s+Rp`) });
}
