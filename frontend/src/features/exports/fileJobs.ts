// The two files built from prepared cells, in a worker or in the page: the workbook and the PDF report.
import type { PdfTable } from './pdfReport';

export type SheetCell = string | number | null;

export interface SheetJob {
  kind: 'xlsx';
  sheetName: string;
  headers: string[];
  rows: SheetCell[][];
}

export interface PdfJob extends PdfTable {
  kind: 'pdf';
  rows: string[][];
}

export type FileJob = SheetJob | PdfJob;

export const XLSX_MEDIA_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
export const PDF_MEDIA_TYPE = 'application/pdf';

export function mediaTypeOf(job: FileJob): string {
  return job.kind === 'xlsx' ? XLSX_MEDIA_TYPE : PDF_MEDIA_TYPE;
}

// One worksheet: the header row from the column headers in their order, then a row per record; an
// absent value (null) leaves its cell empty. An empty list gives an empty sheet, without a header row.
export async function buildWorkbook(job: SheetJob): Promise<ArrayBuffer> {
  const XLSX = await import('@e965/xlsx');
  const sheet = XLSX.utils.aoa_to_sheet(job.rows.length === 0 ? [] : [job.headers, ...job.rows]);
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, job.sheetName);
  return XLSX.write(book, { bookType: 'xlsx', type: 'array', compression: true }) as ArrayBuffer;
}

export interface BuiltFile {
  bytes: ArrayBuffer;
  /** Characters of a PDF that no embedded font draws, each shown as a mark; none in a workbook. */
  missingCharacters: number;
}

export async function buildFile(job: FileJob, pause?: () => Promise<void>): Promise<BuiltFile> {
  if (job.kind === 'xlsx') return { bytes: await buildWorkbook(job), missingCharacters: 0 };
  // The report's code comes with jsPDF, never with the page. Its text is read first: only the fonts its
  // characters need are fetched.
  const [{ jsPDF }, { buildPdfReport, tableCodePoints }, { loadPdfFonts }] = await Promise.all([
    import('jspdf'),
    import('./pdfReport'),
    import('./pdfFonts'),
  ]);
  const fonts = await loadPdfFonts(tableCodePoints(job));
  const report = await buildPdfReport(jsPDF, job, fonts, pause);
  return { bytes: report.bytes, missingCharacters: report.missing };
}
