// Where the rows of a PDF report go: A4 portrait in millimetres, a header on the first page only,
// and rows that grow with their wrapped cells so that no cell runs into the next row.

export const PDF_PAGE = { width: 210, height: 297, margin: 14 } as const;
export const PDF_TITLE = { y: 24, fontSize: 16 } as const;
export const PDF_EXPORT_LINE = { y: 34, fontSize: 10 } as const;
export const PDF_HEADER = { y: 42, fontSize: 9 } as const;
export const PDF_RULE = { y: 47, thickness: 0.5 } as const;
export const PDF_ROWS = {
  firstY: 49,
  laterPageY: 24,
  fontSize: 8,
  pitch: 7, // the least a row advances
  lineHeight: 3, // one wrapped line; two lines and their gap still fit in the 7 mm pitch
  gap: 1,
  cellPadding: 2, // a cell wraps at its column's width less this
} as const;
// A row must end above this line, or it begins a new page.
export const PDF_ROWS_BOTTOM = PDF_PAGE.height - PDF_PAGE.margin;
// The most lines a cell keeps: a taller row would not fit on an empty page.
export const PDF_MAX_CELL_LINES = Math.floor((PDF_ROWS_BOTTOM - PDF_ROWS.laterPageY - PDF_ROWS.gap) / PDF_ROWS.lineHeight);

// Ends a cut cell: the reader sees that the cell goes on beyond what the page holds.
export const PDF_CUT_MARK = '…';
const CUT_ROOM = 2; // characters given up at the end of the last kept line, so the mark stays in the column

// A cell's wrapped lines as drawn: all of them, or the most a page holds with the last one marked as cut.
export function keptCellLines<Glyph extends { text: string }>(lines: readonly (readonly Glyph[])[], mark: Glyph): Glyph[][] {
  if (lines.length <= PDF_MAX_CELL_LINES) return lines.map((line) => [...line]);
  const kept = lines.slice(0, PDF_MAX_CELL_LINES).map((line) => [...line]);
  const last = kept[kept.length - 1].slice(0, Math.max(0, kept[kept.length - 1].length - CUT_ROOM));
  while (last.length > 0 && last[last.length - 1].text.trim() === '') last.pop();
  kept[kept.length - 1] = [...last, mark];
  return kept;
}

export interface RowPlace {
  page: number; // from 0
  y: number; // baseline of the row's first line
}

export function rowHeight(lines: number): number {
  return Math.max(PDF_ROWS.pitch, lines * PDF_ROWS.lineHeight + PDF_ROWS.gap);
}

// `lines[i]` is the most lines any cell of row i wraps to.
export function planRows(lines: readonly number[]): { places: RowPlace[]; pages: number } {
  const places: RowPlace[] = [];
  let page = 0;
  let y: number = PDF_ROWS.firstY;
  for (const count of lines) {
    const height = rowHeight(Math.min(Math.max(count, 1), PDF_MAX_CELL_LINES));
    // A new page only helps when this one already holds something below its top.
    const freshPage = page > 0 && y === PDF_ROWS.laterPageY;
    if (y + height > PDF_ROWS_BOTTOM && !freshPage) {
      page += 1;
      y = PDF_ROWS.laterPageY;
    }
    places.push({ page, y });
    y += height;
  }
  return { places, pages: page + 1 };
}

// The x of each column: the first at the margin, each next one after the previous column's width.
export function columnStarts(widths: readonly number[]): number[] {
  const starts: number[] = [];
  let x: number = PDF_PAGE.margin;
  for (const width of widths) {
    starts.push(x);
    x += width;
  }
  return starts;
}
