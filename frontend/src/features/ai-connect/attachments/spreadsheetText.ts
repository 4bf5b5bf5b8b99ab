// A spreadsheet attachment as text for the model: each sheet as "Lembar: <name>" and its CSV, within the
// bounds of sheets, rows, columns and characters. Formulas and HTML are never read.
import type * as XLSX from '@e965/xlsx';
import { checkXlsxArchive } from './checkXlsxArchive';

export const MAX_SHEETS = 3;
export const MAX_SHEET_ROWS = 200;
export const MAX_SHEET_COLUMNS = 30;
// Two rows more than allowed, so an oversized sheet is still seen as oversized.
export const PARSED_ROWS = 202;
export const MAX_ATTACHMENT_TEXT = 20_000;
export const TOO_MANY_SHEETS_TEXT = 'XLSX maksimal 3 lembar, masing-masing 200 baris.';
export const SHEET_TOO_LARGE_TEXT = 'XLSX maksimal 200 baris dan 30 kolom per lembar.';
export const SPREADSHEET_TEXT_TOO_LONG = 'Isi XLSX maksimal 20.000 karakter. Pisahkan file menjadi bagian yang lebih kecil.';

export type SpreadsheetReader = Pick<typeof XLSX, 'read' | 'utils'>;

export function spreadsheetText(bytes: Uint8Array, xlsx: SpreadsheetReader): string {
  checkXlsxArchive(bytes);
  const workbook = xlsx.read(bytes, { type: 'array', sheetRows: PARSED_ROWS, cellFormula: false, cellHTML: false, dense: true });
  if (workbook.SheetNames.length > MAX_SHEETS) throw new Error(TOO_MANY_SHEETS_TEXT);
  const parts = workbook.SheetNames.map((name) => {
    // The sheets are looked up by own name only: a sheet named "__proto__" or "constructor" is just a name.
    const sheet = Object.hasOwn(workbook.Sheets, name) ? workbook.Sheets[name] : undefined;
    if (!sheet) return `Lembar: ${name}\n`;
    const range = xlsx.utils.decode_range(sheet['!fullref'] ?? sheet['!ref'] ?? 'A1');
    if (range.e.r - range.s.r >= MAX_SHEET_ROWS || range.e.c - range.s.c >= MAX_SHEET_COLUMNS) throw new Error(SHEET_TOO_LARGE_TEXT);
    return `Lembar: ${name}\n${xlsx.utils.sheet_to_csv(sheet)}`;
  });
  const text = parts.join('\n\n');
  if (text.length > MAX_ATTACHMENT_TEXT) throw new Error(SPREADSHEET_TEXT_TOO_LONG);
  return text;
}
