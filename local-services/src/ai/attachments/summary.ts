// The free assistant's reading of text attachments: each table (a CSV file, or a spreadsheet's sheets as
// "Lembar: <name>" sections) summarised by its rows, its columns and the totals of its number columns.
import type { ChatAttachment } from './attachments.js';

const SHEET_HEADING = /^Lembar: (.*)$/;
const MAX_COLUMNS_NAMED = 8;
const MAX_NUMBER_COLUMNS = 4;
// Questions that ask about the attachment rather than about the store.
const ABOUT_ATTACHMENT = /\b(lampiran|file|berkas|dokumen|csv|xlsx|spreadsheet|lembar|tabel)\b/i;

export interface Table {
  name: string;
  rows: string[][];
}

// One CSV line into cells, with quoted cells ("a,b" and doubled quotes) kept whole.
export function csvCells(line: string): string[] {
  const cells: string[] = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const char = line[i];
    if (quoted) {
      if (char === '"' && line[i + 1] === '"') {
        cell += '"';
        i++;
      } else if (char === '"') quoted = false;
      else cell += char;
    } else if (char === '"') quoted = true;
    else if (char === ',' || char === ';' || char === '\t') {
      cells.push(cell.trim());
      cell = '';
    } else cell += char;
  }
  cells.push(cell.trim());
  return cells;
}

export function attachmentTables(file: ChatAttachment): Table[] {
  const tables: Table[] = [];
  let current: Table = { name: file.name, rows: [] };
  for (const line of file.data.split(/\r\n|\n|\r/)) {
    const heading = SHEET_HEADING.exec(line);
    if (heading) {
      if (current.rows.length) tables.push(current);
      current = { name: `${file.name} · ${heading[1]}`, rows: [] };
    } else if (line.trim() !== '') current.rows.push(csvCells(line));
  }
  if (current.rows.length) tables.push(current);
  return tables;
}

// "Rp 12.500", "12.500", "12,5" and "1200" as numbers; anything else is not a number.
export function cellNumber(cell: string): number | null {
  const text = cell.replace(/^rp\s*/i, '').replace(/\s/g, '');
  if (!/^-?\d[\d.,]*$/.test(text)) return null;
  const normal = /^-?\d{1,3}(\.\d{3})+(,\d+)?$/.test(text) ? text.replace(/\./g, '').replace(',', '.') : text.replace(',', '.');
  const value = Number(normal);
  return Number.isFinite(value) ? value : null;
}

const number = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 2 });

export function tableSummary(table: Table): string {
  const [header, ...rows] = table.rows;
  if (rows.length === 0) return `- ${table.name}: hanya berisi satu baris (${header.slice(0, MAX_COLUMNS_NAMED).join(', ')}).`;
  const names = header.map((name, index) => name || `Kolom ${index + 1}`);
  const lines = [`- ${table.name}: ${rows.length} baris data, kolom ${names.slice(0, MAX_COLUMNS_NAMED).join(', ')}${names.length > MAX_COLUMNS_NAMED ? ', …' : ''}.`];
  const labelColumn = names.findIndex((_, index) => rows.some((row) => row[index] && cellNumber(row[index]) === null));
  let shown = 0;
  for (let column = 0; column < names.length && shown < MAX_NUMBER_COLUMNS; column++) {
    const values = rows.map((row) => cellNumber(row[column] ?? ''));
    if (values.some((value) => value === null)) continue;
    const numbers = values as number[];
    const total = numbers.reduce((sum, value) => sum + value, 0);
    const top = numbers.indexOf(Math.max(...numbers));
    const topLabel = labelColumn >= 0 && rows[top][labelColumn] ? ` (${rows[top][labelColumn]})` : '';
    lines.push(
      `  - ${names[column]}: total ${number.format(total)}, rata-rata ${number.format(total / numbers.length)}, tertinggi ${number.format(numbers[top])}${topLabel}.`,
    );
    shown++;
  }
  return lines.join('\n');
}

// The answer from the attachments, or null when the question is not about them (or none can be read).
export function attachmentAnswer(question: string, files: readonly ChatAttachment[]): string | null {
  const texts = files.filter((file) => file.mime_type === 'text/plain');
  if (texts.length === 0 || !ABOUT_ATTACHMENT.test(question)) return null;
  const tables = texts.flatMap(attachmentTables);
  if (tables.length === 0) return null;
  return ['Ringkasan lampiran:', ...tables.map(tableSummary)].join('\n');
}
