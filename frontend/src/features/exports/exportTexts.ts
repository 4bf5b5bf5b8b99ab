// Texts and file names of the list exports.

export const EXPORT_FAILED_TEXT = 'Laporan belum dapat diunduh.';
export const EXPORT_BUTTON_TEXT = 'Export';
export const EXPORTING_TEXT = 'Mengunduh…';
export const CANCEL_EXPORT_TEXT = 'Batalkan';

export type ExportFormat = 'csv' | 'xlsx' | 'pdf';

export const EXPORT_MENU: readonly { id: ExportFormat; label: string }[] = [
  { id: 'csv', label: 'Export to CSV' },
  { id: 'xlsx', label: 'Export to XLSX' },
  { id: 'pdf', label: 'Export to PDF' },
];

// The menu's item ids: `csv` and `xlsx` name theirs, anything else is the PDF.
export function exportFormat(id: unknown): ExportFormat {
  return id === 'csv' || id === 'xlsx' ? id : 'pdf';
}

// Today's date in UTC, as the date part of the ISO form of the current instant.
export function dateStamp(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}

export function exportFileName(stem: string, format: ExportFormat, now: Date = new Date()): string {
  return `${stem}_${dateStamp(now)}.${format}`;
}

export function readProgressText(read: number, total: number | null): string {
  const count = read.toLocaleString('id-ID');
  return total === null ? `${count} baris dibaca` : `${count} dari ${total.toLocaleString('id-ID')} baris dibaca`;
}

export function missingCharactersText(count: number): string {
  return `${count.toLocaleString('id-ID')} karakter tidak dapat ditampilkan di PDF.`;
}

export function savedToText(path: string): string {
  return `File disimpan di ${path}`;
}
