// @vitest-environment jsdom
// Typed numbers are read the Indonesian way whatever the browser's locale, bad text is a field error,
// and the field keeps the digits its kind allows.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { NumberKind } from '@/lib/format/idNumber';
import { NumberInputField } from './NumberInputField';

const plain = (text: string) => text.replace(/[\u00a0\u202f]/g, ' ');

function Harness({ kind, initial = null, maxValue }: { kind: NumberKind; initial?: number | null; maxValue?: number }) {
  const [value, setValue] = useState<number | null>(initial);
  const [readable, setReadable] = useState(true);
  return (
    <>
      <NumberInputField
        label="Nilai"
        kind={kind}
        minValue={0}
        maxValue={maxValue}
        value={value}
        onChange={(next, ok) => {
          setValue(next);
          setReadable(ok);
        }}
      />
      <output data-testid="value">{`${String(value)}|${readable ? 'ok' : 'bad'}`}</output>
    </>
  );
}

const field = () => screen.getByRole('textbox', { name: /^Nilai/ }) as HTMLInputElement;
const held = () => screen.getByTestId('value').textContent;
const typeIn = (text: string) => fireEvent.change(field(), { target: { value: text } });

afterEach(cleanup);

describe('NumberInputField', () => {
  it.each<[NumberKind, string, string, string]>([
    ['percent', '10,5', '10.5|ok', '10,5'],
    ['percent', '12,5', '12.5|ok', '12,5'],
    ['rupiah', '5.000', '5000|ok', 'Rp 5.000'],
    ['rupiah', '1.234.567', '1234567|ok', 'Rp 1.234.567'],
    ['rupiah', 'Rp 15.000', '15000|ok', 'Rp 15.000'],
    ['count', ' 15 ', '15|ok', '15'],
    ['count', '1.234', '1234|ok', '1.234'],
    ['count', '', 'null|ok', ''],
  ])('%s: %j holds %s and shows %j after leaving', (kind, text, value, shown) => {
    render(<Harness kind={kind} />);
    typeIn(text);
    expect(held()).toBe(value);
    fireEvent.blur(field());
    expect(plain(field().value)).toBe(shown);
    expect(held()).toBe(value);
  });

  it.each<[NumberKind, string]>([
    ['percent', 'abc'],
    ['percent', '1,2,3'],
    ['percent', '10,555'],
    ['rupiah', '5.000,50'],
    ['rupiah', '10.50'],
    ['count', '1'.repeat(20)],
  ])('%s: %j is a field error and no number', (kind, text) => {
    render(<Harness kind={kind} initial={7} />);
    typeIn(text);
    fireEvent.blur(field());
    expect(held()).toBe('null|bad');
    expect(field().value).toBe(text);
    expect(field()).toHaveProperty('ariaInvalid', 'true');
    expect(screen.getByText(/Angka tidak dikenali|angka di belakang koma|angka bulat|terlalu panjang/)).toBeTruthy();
  });

  it('keeps two decimals of a percent on focus and blur', () => {
    render(<Harness kind="percent" initial={12.5} />);
    expect(field().value).toBe('12,5');
    fireEvent.focus(field());
    fireEvent.blur(field());
    expect(field().value).toBe('12,5');
    expect(held()).toBe('12.5|ok');
  });

  it('shows what the form holds after the form refused the typed number', () => {
    function Refusing() {
      const [value, setValue] = useState<number | null>(3);
      return <NumberInputField label="Nilai" value={value} onChange={(next) => (next !== null && next <= 5 ? setValue(next) : undefined)} />;
    }
    render(<Refusing />);
    typeIn('9');
    fireEvent.blur(field());
    expect(field().value).toBe('3');
    typeIn('4');
    fireEvent.blur(field());
    expect(field().value).toBe('4');
  });

  it('brings a number past the bounds back inside when the field is left', () => {
    render(<Harness kind="percent" maxValue={100} />);
    typeIn('101');
    fireEvent.blur(field());
    expect(field().value).toBe('100');
    expect(held()).toBe('100|ok');
    typeIn('-5');
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(field().value).toBe('0');
  });
});
