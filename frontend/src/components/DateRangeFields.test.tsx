// @vitest-environment jsdom
// The custom period's two typed days: the caller hears of a range only when both days read and are in
// order; the typing stays while it does not.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { DateRangeFields, RANGE_END_LABEL, RANGE_REVERSED, RANGE_START_LABEL, type DateRange } from './DateRangeFields';

afterEach(cleanup);

function Harness({ initial }: { initial: DateRange }) {
  const [range, setRange] = useState(initial);
  return (
    <>
      <DateRangeFields
        label="Periode kustom"
        calendarLabel="Pilih periode kustom"
        range={range}
        onChange={setRange}
        isOpen={false}
        onOpenChange={() => {}}
      />
      <output data-testid="range">{`${range.start}|${range.end}`}</output>
    </>
  );
}

const box = (name: string) => screen.getByRole('textbox', { name: new RegExp(`^${name}`) }) as HTMLInputElement;

describe('DateRangeFields', () => {
  it.each([
    ['both days in order', '01/12/2026', '14/12/2026', '2026-12-01|2026-12-14', false],
    ['one day', '1/12/2026', '01122026', '2026-12-01|2026-12-01', false],
    ['the end before the start', '14/12/2026', '01/12/2026', '|', true],
    ['a half-typed end', '01/12/2026', '1/12/20', '|', false],
    ['an impossible end', '01/02/2026', '31/02/2026', '|', false],
  ])('with %s reports %s', (_case, start, end, reported, reversed) => {
    render(<Harness initial={{ start: '', end: '' }} />);
    fireEvent.change(box(RANGE_START_LABEL), { target: { value: start } });
    fireEvent.change(box(RANGE_END_LABEL), { target: { value: end } });
    expect(screen.getByTestId('range').textContent).toBe(reported);
    expect([box(RANGE_START_LABEL).value, box(RANGE_END_LABEL).value]).toEqual([start, end]);
    expect(screen.queryByText(RANGE_REVERSED) !== null).toBe(reversed);
  });

  it('retypes a filled start from its leading zero, keeping the end', () => {
    render(<Harness initial={{ start: '2026-12-17', end: '2026-12-31' }} />);
    for (const text of ['', '0', '05', '05/12/202']) fireEvent.change(box(RANGE_START_LABEL), { target: { value: text } });
    expect([box(RANGE_START_LABEL).value, box(RANGE_END_LABEL).value]).toEqual(['05/12/202', '31/12/2026']);
    fireEvent.change(box(RANGE_START_LABEL), { target: { value: '05/12/2026' } });
    expect(screen.getByTestId('range').textContent).toBe('2026-12-05|2026-12-31');
  });
});
