// The Indonesian date fields (day, month, year, then hours and minutes): typed as a user types them and
// read back segment by segment.
import type { Locator, Page } from '@playwright/test';

export const dateSegments = (scope: Locator | Page, label: string | RegExp) =>
  scope.getByRole('group', { name: label }).getByRole('spinbutton');

// "2026-12-17" or "2026-12-17T09:05" as the segments show it: day first, two digits each.
export function shownSegments(isoText: string): string[] {
  const [date, time] = isoText.split('T');
  const [year, month, day] = date.split('-');
  return time ? [day, month, year, ...time.split(':')] : [day, month, year];
}

export async function typeDate(scope: Locator | Page, page: Page, label: string | RegExp, isoText: string): Promise<void> {
  await dateSegments(scope, label).first().click();
  await page.keyboard.type(shownSegments(isoText).join(''));
}
