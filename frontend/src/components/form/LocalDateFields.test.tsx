// @vitest-environment jsdom
// The date fields show day, month, year and a 24-hour time in that order whatever the web view's own
// locale, and hand back the native inputs' text.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LocalDateField, LocalDateTimeField } from './LocalDateFields';

afterEach(cleanup);

// The segments as a reader sees them, in order, without the literal separators.
const segments = () =>
  screen
    .getAllByRole('spinbutton')
    .map((segment) => segment.textContent)
    .join(' ');

describe('in a web view whose locale is American English', () => {
  const language = vi.spyOn(navigator, 'language', 'get');
  language.mockReturnValue('en-US');

  it.each([
    ['an afternoon time', '2026-12-17T13:33', '17 12 2026 13 33'],
    ['just after midnight', '2026-01-05T00:07', '05 01 2026 00 07'],
  ])('shows %s day first on a 24-hour clock', (_name, value, shown) => {
    render(<LocalDateTimeField label="Waktu Transaksi" value={value} onChange={() => {}} />);
    expect(segments()).toBe(shown);
  });

  it('shows a date day first', () => {
    render(<LocalDateField label="Tanggal" value="2026-03-04" onChange={() => {}} />);
    expect(segments()).toBe('04 03 2026');
  });

  it('leaves the field empty for a text that is no date', () => {
    render(<LocalDateField label="Tanggal" value="bukan tanggal" onChange={() => {}} />);
    expect(segments()).toBe('hh bb tttt');
  });

  it('hands back the native input text, minutes without seconds, when a segment changes', () => {
    const onChange = vi.fn();
    render(<LocalDateTimeField label="Waktu Transaksi" value="2026-12-17T13:33" onChange={onChange} />);
    const [, month] = screen.getAllByRole('spinbutton');
    fireEvent.keyDown(month, { key: 'ArrowUp' });
    expect(onChange).toHaveBeenLastCalledWith('2026-01-17T13:33');
  });
});
