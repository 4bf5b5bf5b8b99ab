// The three file writers of any exported list: cells prepared in the page, the file built, handed over.
import { formatLocalDateTime } from '@/lib/format/dateTime';
import { buildFileBlob } from './buildFileBlob';
import { CSV_BYTE_ORDER_MARK, CSV_MEDIA_TYPE, csvLine } from './csvFile';
import { exportFileName } from './exportTexts';
import { mediaTypeOf, type FileJob, type SheetCell } from './fileJobs';
import type { ExportList } from './listColumns';
import { saveDownload } from './saveDownload';
import { pacer } from './yieldToPage';

/** What a written file tells the page: the characters a PDF could not show (none in the other files). */
export interface WrittenFile {
  missingCharacters: number;
}

async function cellsOf<Row, Cell>(rows: readonly Row[], cell: (row: Row) => Cell[], signal?: AbortSignal): Promise<Cell[][]> {
  const pause = pacer(signal);
  const out: Cell[][] = [];
  for (const row of rows) {
    await pause();
    out.push(cell(row));
  }
  return out;
}

// Lines are encoded in parts as they are made, so no single step holds the page for the whole list.
const CSV_LINES_PER_PART = 2_000;

export async function writeListCsv<Row>(list: ExportList<Row>, rows: readonly Row[], signal?: AbortSignal): Promise<WrittenFile> {
  const pause = pacer(signal);
  const encoder = new TextEncoder();
  const parts: Uint8Array<ArrayBuffer>[] = [];
  // Each line after the header brings its own line feed, so the file never ends with one.
  let lines = [CSV_BYTE_ORDER_MARK + list.columns.map((column) => column.header).join(',')];
  for (const row of rows) {
    await pause();
    lines.push('\n' + csvLine(list.columns.map((column) => column.text(row))));
    if (lines.length >= CSV_LINES_PER_PART) {
      parts.push(encoder.encode(lines.join('')));
      lines = [];
    }
  }
  parts.push(encoder.encode(lines.join('')));
  signal?.throwIfAborted();
  saveDownload(parts, CSV_MEDIA_TYPE, exportFileName(list.stem, 'csv'));
  return { missingCharacters: 0 };
}

async function writeBuilt(job: FileJob, fileName: string, signal: AbortSignal): Promise<WrittenFile> {
  const { file, missingCharacters } = await buildFileBlob(job, signal);
  signal.throwIfAborted();
  saveDownload(file, mediaTypeOf(job), fileName);
  return { missingCharacters };
}

export async function writeListXlsx<Row>(
  list: ExportList<Row>,
  rows: readonly Row[],
  signal = new AbortController().signal,
): Promise<WrittenFile> {
  const cells = await cellsOf(rows, (row) => list.columns.map((column): SheetCell => column.sheet(row) ?? null), signal);
  const job: FileJob = { kind: 'xlsx', sheetName: list.sheetName, headers: list.columns.map((column) => column.header), rows: cells };
  return writeBuilt(job, exportFileName(list.stem, 'xlsx'), signal);
}

export async function writeListPdf<Row>(
  list: ExportList<Row>,
  rows: readonly Row[],
  signal = new AbortController().signal,
): Promise<WrittenFile> {
  const exportedAt = formatLocalDateTime(new Date());
  const cells = await cellsOf(rows, (row) => list.pdfColumns.map((column) => column.text(row)), signal);
  const job: FileJob = {
    kind: 'pdf',
    title: list.title,
    columns: list.pdfColumns.map(({ header, width }) => ({ header, width })),
    rows: cells,
    exportedAt,
  };
  return writeBuilt(job, exportFileName(list.stem, 'pdf'), signal);
}
