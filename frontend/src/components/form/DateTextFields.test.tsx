// @vitest-environment jsdom
// The typed date fields show day first whatever the web view's locale, keep a half-typed text while the
// caller keeps its own value, follow a value set from elsewhere, and join a date and a time for the caller.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DATE_TEXT_INVALID } from '@/lib/format/dayMonthYear';
import { DateTextField } from './DateTextField';
import { DateTimeTextField } from './DateTimeTextField';

afterEach(cleanup);
vi.spyOn(navigator, 'language', 'get').mockReturnValue('en-US');

const box = (name: string) => screen.getByRole('textbox', { name: new RegExp(`^${name}`) }) as HTMLInputElement;
const typeIn = (name: string, text: string) => fireEvent.change(box(name), { target: { value: text } });
const held = () => screen.getByTestId('held').textContent;

// A caller that may decline an empty value, as the sale time does: it always has one.
function DateHarness({ initial, keepsValue = false }: { initial: string; keepsValue?: boolean }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <DateTextField label="Tanggal" value={value} onChange={(next) => (next || !keepsValue ? setValue(next) : undefined)} />
      <button onClick={() => setValue('2026-03-04')}>reset</button>
      <output data-testid="held">{value || 'kosong'}</output>
    </>
  );
}

describe('DateTextField', () => {
  it('shows a value day first, two digits each', () => {
    render(<DateHarness initial="2026-01-05" />);
    expect(box('Tanggal').value).toBe('05/01/2026');
  });

  it.each([
    ['a caller that takes the empty value', false, 'kosong'],
    ['a caller that keeps its value', true, '2026-12-17'],
  ])('keeps each keystroke of a date typed from its leading zero over a filled one, for %s', (_case, keepsValue, whileTyping) => {
    render(<DateHarness initial="2026-12-17" keepsValue={keepsValue} />);
    for (const text of ['', '0', '05', '05/', '05/0', '05/01', '05/01/', '05/01/2', '05/01/20', '05/01/202']) {
      typeIn('Tanggal', text);
      expect(box('Tanggal').value).toBe(text);
      expect(held()).toBe(whileTyping);
    }
    typeIn('Tanggal', '05/01/2026');
    expect(held()).toBe('2026-01-05');
    expect(box('Tanggal').value).toBe('05/01/2026');
  });

  it('writes a readable text in its usual form on leaving, and says when the text is no date', () => {
    render(<DateHarness initial="" />);
    typeIn('Tanggal', '1/2/2026');
    fireEvent.blur(box('Tanggal'));
    expect(box('Tanggal').value).toBe('01/02/2026');
    expect(held()).toBe('2026-02-01');
    expect(screen.queryByText(DATE_TEXT_INVALID)).toBeNull();

    typeIn('Tanggal', '31/02/2026');
    expect(held()).toBe('kosong');
    fireEvent.blur(box('Tanggal'));
    expect(box('Tanggal').value).toBe('31/02/2026');
    expect(box('Tanggal')).toHaveProperty('ariaInvalid', 'true');
    expect(screen.getByText(DATE_TEXT_INVALID)).toBeTruthy();
  });

  it('follows a value set from elsewhere over a half-typed text', () => {
    render(<DateHarness initial="2026-12-17" keepsValue />);
    typeIn('Tanggal', '0');
    act(() => screen.getByRole('button', { name: 'reset' }).click());
    expect(box('Tanggal').value).toBe('04/03/2026');
  });
});

function DateTimeHarness({ initial }: { initial: string }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <DateTimeTextField label="Waktu Transaksi" value={value} onChange={(next) => (next ? setValue(next) : undefined)} />
      <output data-testid="held">{value}</output>
    </>
  );
}

describe('DateTimeTextField', () => {
  it('shows the date day first and the time on the 24-hour clock', () => {
    render(<DateTimeHarness initial="2026-12-17T13:33" />);
    expect([box('Tanggal').value, box('Jam').value]).toEqual(['17/12/2026', '13.33']);
    expect(screen.getByRole('group', { name: 'Waktu Transaksi' })).toBeTruthy();
  });

  it('keeps the time and the typing while the date is retyped, then hands both back together', () => {
    render(<DateTimeHarness initial="2026-12-17T13:33" />);
    for (const text of ['', '0', '05/01/20']) {
      typeIn('Tanggal', text);
      expect([box('Tanggal').value, box('Jam').value, held()]).toEqual([text, '13.33', '2026-12-17T13:33']);
    }
    typeIn('Tanggal', '05/01/2026');
    expect(held()).toBe('2026-01-05T13:33');
    typeIn('Jam', '0');
    typeIn('Jam', '09.07');
    expect(held()).toBe('2026-01-05T09:07');
    expect(box('Tanggal').value).toBe('05/01/2026');
  });
});
