// Runs once per time zone (see the test projects of vite.config.ts): an expense date is the same calendar
// date wherever it is entered and read back.
import { describe, expect, it } from 'vitest';
import { calendarDateInstant, localToday, storedCalendarDate } from './expenseDates';

const zone = new Intl.DateTimeFormat().resolvedOptions().timeZone;

describe(`expense dates in ${zone}`, () => {
  it('sends 14 December as its UTC midnight and reads it back as 14 December', () => {
    const sent = calendarDateInstant('2026-12-14');
    expect(sent).toBe('2026-12-14T00:00:00.000Z');
    expect(storedCalendarDate(sent)).toBe('2026-12-14');
  });

  it.each([
    [0, 5],
    [12, 0],
    [23, 59],
  ])('takes today from the local calendar at %i:%i', (hour, minute) => {
    expect(localToday(new Date(2026, 11, 14, hour, minute))).toBe('2026-12-14');
  });

  it('reads nothing from an absent or unreadable time', () => {
    expect(storedCalendarDate(null)).toBe('');
    expect(storedCalendarDate('kemarin')).toBe('');
  });
});
