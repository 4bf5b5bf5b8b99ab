import { describe, expect, it } from 'vitest';
import { columnStarts, PDF_MAX_CELL_LINES, planRows, rowHeight } from './pdfLayout';

const ones = (count: number) => Array.from({ length: count }, () => 1);

describe('rowHeight', () => {
  it.each([
    [1, 7],
    [2, 7],
    [3, 10],
    [5, 16],
  ])('%i lines take %i mm', (lines, height) => {
    expect(rowHeight(lines)).toBe(height);
  });
});

describe('planRows', () => {
  it('puts 33 one-line rows on the first page (y 49 to 273) and 37 on each later page (y 24 to 276)', () => {
    const { places, pages } = planRows(ones(33 + 37 + 1));
    expect(places[0]).toEqual({ page: 0, y: 49 });
    expect(places[32]).toEqual({ page: 0, y: 273 });
    expect(places[33]).toEqual({ page: 1, y: 24 });
    expect(places[69]).toEqual({ page: 1, y: 276 });
    expect(places[70]).toEqual({ page: 2, y: 24 });
    expect(pages).toBe(3);
  });

  it('keeps two-line rows 7 mm apart', () => {
    const { places } = planRows([2, 2, 2]);
    expect(places.map((place) => place.y)).toEqual([49, 56, 63]);
  });

  it('gives a wrapped row room so the next row starts below its last line', () => {
    const { places } = planRows([1, 4, 1, 3, 1]);
    expect(places.map((place) => place.y)).toEqual([49, 56, 69, 76, 86]);
  });

  it('breaks the page before a tall row that would end past the bottom line', () => {
    // 32 rows end at 273; a four-line row (13 mm) from 273 would end at 286 > 283.
    const { places } = planRows([...ones(32), 4, 1]);
    expect(places[31]).toEqual({ page: 0, y: 266 });
    expect(places[32]).toEqual({ page: 1, y: 24 });
    expect(places[33]).toEqual({ page: 1, y: 37 });
  });

  it('places a row taller than a page at the top of a fresh page once, never looping', () => {
    const { places, pages } = planRows([1, 500, 1]);
    expect(places).toEqual([
      { page: 0, y: 49 },
      { page: 1, y: 24 },
      { page: 2, y: 24 },
    ]);
    expect(pages).toBe(3);
    // Cells are cut to what an empty page holds, so the giant row itself ends above the bottom line.
    expect(24 + rowHeight(PDF_MAX_CELL_LINES)).toBeLessThanOrEqual(283);
  });

  it('has one page for an empty list', () => {
    expect(planRows([])).toEqual({ places: [], pages: 1 });
  });
});

describe('columnStarts', () => {
  it.each([
    ['transactions', [20, 20, 35, 65, 40], [14, 34, 54, 89, 154]],
    ['products', [40, 40, 15, 30, 30, 20, 30], [14, 54, 94, 109, 139, 169, 189]],
    ['expenses', [35, 50, 30, 30, 45], [14, 49, 99, 129, 159]],
  ])('%s', (_list, widths, starts) => {
    expect(columnStarts(widths)).toEqual(starts);
  });
});
