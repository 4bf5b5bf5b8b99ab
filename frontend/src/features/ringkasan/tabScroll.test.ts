import { describe, expect, it } from 'vitest';
import { tabScrollAlignment } from './tabScroll';

// Eight tabs 80 px wide side by side; the strip shows 200 px of them.
const tabs = Array.from({ length: 8 }, (_, index) => ({ left: index * 80, right: index * 80 + 80 }));
const stripAt = (left: number) => ({ left, right: left + 200 });

describe('keeping the chosen tab in sight', () => {
  it.each([
    ['the first tab of the strip', 0, 0, 'start'],
    ['the last tab, out of sight', 0, 7, 'center'],
    ['the last tab, partly in sight', 400, 7, 'end'],
    ['a tab wholly to the right', 0, 4, 'center'],
    ['a tab wholly to the left', 400, 2, 'center'],
    ['the last tab partly in sight', 0, 2, 'center'],
    ['the first tab partly in sight', 100, 1, 'center'],
    ['a tab between the visible ends', 60, 2, null],
  ] as const)('%s (strip from %i, tab %i) scrolls %s', (_case, left, selected, alignment) => {
    expect(tabScrollAlignment(stripAt(left), tabs, selected)).toBe(alignment);
  });

  it('does nothing without a selected tab', () => {
    expect(tabScrollAlignment(stripAt(0), tabs, -1)).toBeNull();
  });
});
