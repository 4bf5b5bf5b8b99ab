// CSV text of a list: a bare header line, every cell quoted, formula starts defused, LF between lines.

const WHITE_SPACE = /\s/;
const LAST_CONTROL = 0x1f;
const TAB = 0x09;
const CARRIAGE_RETURN = 0x0d;
// A number as a spreadsheet reads it (a sign, digits, decimal or group marks): no formula, left as it is.
const PLAIN_NUMBER = /^\s*[+-]?\d+(?:[.,]\d+)*\s*$/;

function startsFormula(code: number): boolean {
  return code === 0x3d || code === 0x2b || code === 0x2d || code === 0x40; // = + - @
}

// A cell that a spreadsheet would read as a formula: a tab or carriage return, or (after leading blanks
// and control characters U+0000 to U+001F) one of = + - @, followed by more text; a plain number is not
// one. A lone "-" (an empty description) stays as it is.
function readsAsFormula(text: string): boolean {
  if (PLAIN_NUMBER.test(text)) return false;
  const first = text.charCodeAt(0);
  if ((first === TAB || first === CARRIAGE_RETURN) && text.trim() !== '') return true;
  for (let index = 0; index < text.length; index++) {
    const code = text.charCodeAt(index);
    if (code <= LAST_CONTROL || WHITE_SPACE.test(text[index])) continue;
    return startsFormula(code) && text.slice(index + 1).trim() !== '';
  }
  return false;
}

export function csvCell(value: unknown): string {
  const text = value === null || value === undefined ? '' : String(value);
  const guarded = readsAsFormula(text) ? `'${text}` : text;
  return `"${guarded.includes('"') ? guarded.replaceAll('"', '""') : guarded}"`;
}

export const CSV_BYTE_ORDER_MARK = '\uFEFF';
export const CSV_MEDIA_TYPE = 'text/csv;charset=utf-8;';

export function csvLine(cells: readonly unknown[]): string {
  return cells.map(csvCell).join(',');
}

// The whole text: the byte order mark, the header line, then a line a row.
export function csvText(headers: readonly string[], rows: readonly (readonly unknown[])[]): string {
  return CSV_BYTE_ORDER_MARK + [headers.join(','), ...rows.map(csvLine)].join('\n');
}
