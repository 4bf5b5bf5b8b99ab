import { describe, expect, it } from 'vitest';
import { formatCalendarDate } from './calendarDate';

// Runs in every test zone: Jakarta, Kiritimati and New York (west of UTC, where a local reading shows the day before).
describe(`an expense date in ${process.env.TZ}`, () => {
  it.each([
    ['2026-12-14T00:00:00.000Z', '14 Des 2026'],
    ['2026-01-01T00:00:00.000Z', '1 Jan 2026'],
    ['2026-12-31T00:00:00Z', '31 Des 2026'],
  ])('%s is shown as %s with no time', (time, text) => {
    expect(formatCalendarDate(time)).toBe(text);
  });

  it.each([[null], [undefined], [''], ['bukan tanggal']])('%j is "-"', (time) => {
    expect(formatCalendarDate(time)).toBe('-');
  });
});
