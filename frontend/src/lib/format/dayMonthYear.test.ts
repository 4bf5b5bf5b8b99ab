// Typed Indonesian dates and times: what reads as a value, what the field then shows, and what is refused.
import { describe, expect, it } from 'vitest';
import { formatDateText, formatTimeText, readDateText, readTimeText } from './dayMonthYear';

describe('readDateText', () => {
  it.each([
    ['01/02/2026', '2026-02-01'],
    ['1/2/2026', '2026-02-01'],
    ['  17/12/2026 ', '2026-12-17'],
    ['17.12.2026', '2026-12-17'],
    ['17-12-2026', '2026-12-17'],
    ['05012026', '2026-01-05'],
    ['29/02/2024', '2024-02-29'],
    ['31/12/2026', '2026-12-31'],
  ])('reads %j as %s', (text, value) => {
    expect(readDateText(text)).toEqual({ kind: 'value', value });
  });

  it.each([
    ['day past the month', '31/02/2026'],
    ['29 February outside a leap year', '29/02/2026'],
    ['29 February of a century year', '29/02/1900'],
    ['month 13', '01/13/2026'],
    ['day 0', '00/12/2026'],
    ['two-digit year', '1/2/26'],
    ['half typed', '17/12/20'],
    ['the form of the API', '2026-12-17'],
    ['letters', 'besok'],
    ['mixed junk', '1a/02/2026'],
    ['seven digits', '1712202'],
  ])('refuses a %s (%j)', (_case, text) => {
    expect(readDateText(text)).toEqual({ kind: 'invalid' });
  });

  it.each(['', '   '])('reads %j as empty', (text) => {
    expect(readDateText(text)).toEqual({ kind: 'empty' });
  });
});

describe('formatDateText', () => {
  it.each([
    ['2026-02-01', '01/02/2026'],
    ['2026-12-17', '17/12/2026'],
    ['', ''],
    ['2026-02-31', ''],
    ['17/12/2026', ''],
    ['2026-12-17T00:00:00.000Z', ''],
  ])('writes %j as %j', (value, text) => {
    expect(formatDateText(value)).toBe(text);
  });

  it('writes back what it reads', () => {
    for (const text of ['01/02/2026', '29/02/2024', '31/12/1999']) {
      const reading = readDateText(text);
      expect(reading.kind === 'value' && formatDateText(reading.value)).toBe(text);
    }
  });
});

describe('readTimeText', () => {
  it.each([
    ['13.30', '13:30'],
    ['9.05', '09:05'],
    ['13:30', '13:30'],
    ['0000', '00:00'],
    ['23.59', '23:59'],
  ])('reads %j as %s', (text, value) => {
    expect(readTimeText(text)).toEqual({ kind: 'value', value });
  });

  it.each([
    ['24.00', 'invalid'],
    ['12.60', 'invalid'],
    ['1.5', 'invalid'],
    ['01:33 PM', 'invalid'],
    ['siang', 'invalid'],
    ['', 'empty'],
  ])('reads %j as %s', (text, kind) => {
    expect(readTimeText(text).kind).toBe(kind);
  });

  it.each([
    ['09:05', '09.05'],
    ['', ''],
    ['25:00', ''],
  ])('writes %j as %j', (value, text) => {
    expect(formatTimeText(value)).toBe(text);
  });
});
