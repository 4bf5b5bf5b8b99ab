// CSV text of a list: a bare header line, every cell quoted, formula starts defused, LF between lines.

const FORMULA_STARTS = '=+-@';
const WHITE_SPACE = /\s/;

// A cell that a spreadsheet would read as a formula, once leading blanks and control characters
// (U+0000 to U+001F) are skipped.
function readsAsFormula(text: string): boolean {
  for (const char of text) {
    if (char <= '\u001f' || WHITE_SPACE.test(char)) continue;
    return FORMULA_STARTS.includes(char);
  }
  return false;
}

export function csvCell(value: unknown): string {
  const text = value === null || value === undefined ? '' : String(value);
  const guarded = readsAsFormula(text) ? `'${text}` : text;
  return `"${guarded.replaceAll('"', '""')}"`;
}

export const CSV_BYTE_ORDER_MARK = '\uFEFF';
export const CSV_MEDIA_TYPE = 'text/csv;charset=utf-8;';

export function csvText(headers: readonly string[], rows: readonly (readonly unknown[])[]): string {
  const lines = [headers.join(',')];
  for (const cells of rows) lines.push(cells.map(csvCell).join(','));
  return CSV_BYTE_ORDER_MARK + lines.join('\n');
}
