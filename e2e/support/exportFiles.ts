// Reading exported files back: CSV cells, workbooks through SheetJS, PDF text through pdftotext.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as XLSX from '@e965/xlsx';
import type { Download } from '@playwright/test';

export interface SavedFile {
  name: string;
  bytes: Buffer;
}

export async function savedFile(download: Download): Promise<SavedFile> {
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

// RFC 4180 cells: quoted cells may hold commas, doubled quotation marks and line feeds.
export function parseCsv(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const char = text[i];
    if (quoted) {
      if (char === '"' && text[i + 1] === '"') {
        cell += '"';
        i++;
      } else if (char === '"') quoted = false;
      else cell += char;
    } else if (char === '"') quoted = true;
    else if (char === ',') {
      row.push(cell);
      cell = '';
    } else if (char === '\n') {
      row.push(cell);
      rows.push(row);
      row = [];
      cell = '';
    } else cell += char;
  }
  row.push(cell);
  rows.push(row);
  return rows;
}

export function readWorkbook(bytes: Buffer) {
  const book = XLSX.read(bytes, { type: 'buffer' });
  const sheet = book.Sheets[book.SheetNames[0]];
  return {
    sheetNames: book.SheetNames,
    sheet,
    records: XLSX.utils.sheet_to_json<Record<string, unknown>>(sheet, { defval: null }),
    header: (XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1 })[0] ?? []) as unknown[],
  };
}

// The text of each page as `pdftotext -layout` lays it out (pages end with a form feed).
export function pdfPages(bytes: Buffer): string[] {
  const folder = mkdtempSync(join(tmpdir(), 'lumaro-pdf-'));
  try {
    const file = join(folder, 'report.pdf');
    writeFileSync(file, bytes);
    const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
    return text.split('\f').slice(0, -1);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A layout line's cells: runs of text two or more blanks apart.
export function layoutCells(line: string): string[] {
  return line
    .trim()
    .split(/\s{2,}/)
    .filter(Boolean);
}
