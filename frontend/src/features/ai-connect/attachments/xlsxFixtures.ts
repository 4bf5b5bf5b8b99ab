// Spreadsheets for the attachment tests, written with the same reader library the chat parses them with.
import * as XLSX from '@e965/xlsx';

export function workbookBytes(sheets: Record<string, unknown[][]>): Uint8Array<ArrayBuffer> {
  const book = XLSX.utils.book_new();
  for (const [name, rows] of Object.entries(sheets)) XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), name);
  return new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer);
}

export const grid = (rows: number, columns: number, cell = (r: number, c: number): unknown => `${r}.${c}`) =>
  Array.from({ length: rows }, (_, r) => Array.from({ length: columns }, (_, c) => cell(r, c)));
