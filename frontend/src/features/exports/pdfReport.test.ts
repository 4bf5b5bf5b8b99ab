import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { jsPDF } from 'jspdf';
import { describe, expect, it } from 'vitest';
import { PRODUCT_EXPORT, TRANSACTION_EXPORT, type ExportList } from './listColumns';
import { PDF_CUT_MARK, PDF_MAX_CELL_LINES } from './pdfLayout';
import { PDF_MISSING_GLYPH_MARK } from './pdfGlyphs';
import { buildPdfReport, tableCodePoints } from './pdfReport';
import { testFonts, testFontsFor } from './testFonts';
import { product, sale } from './testRows';

interface Drawn {
  page: number;
  text: string;
  x: number;
  y: number;
  size: number;
  style: string;
}

// jsPDF as it is, noting every text it draws with its page, place, size and weight. jsPDF puts its
// drawing methods on each instance, so the instance is wrapped rather than the class extended.
function recordingPdf() {
  const drawn: Drawn[] = [];
  const rules: number[][] = [];
  let pages = 0;
  function RecordingPdf(...options: ConstructorParameters<typeof jsPDF>) {
    const doc = new jsPDF(...options);
    const { text, line, output } = doc;
    doc.text = ((value: string | string[], x: number, y: number, ...rest: unknown[]) => {
      const page = doc.getCurrentPageInfo().pageNumber;
      const lines = Array.isArray(value) ? value : [value];
      const { fontStyle } = doc.getFont();
      lines.forEach((entry, index) => drawn.push({ page, text: entry, x, y: y + index * 3, size: doc.getFontSize(), style: fontStyle }));
      return (text as (...args: unknown[]) => jsPDF).call(doc, value, x, y, ...rest);
    }) as jsPDF['text'];
    doc.line = ((...args: Parameters<jsPDF['line']>) => {
      rules.push([...args.slice(0, 4), doc.getLineWidth()] as number[]);
      return line.apply(doc, args);
    }) as jsPDF['line'];
    doc.output = ((...args: unknown[]) => {
      pages = doc.getNumberOfPages();
      return (output as (...a: unknown[]) => unknown).apply(doc, args);
    }) as jsPDF['output'];
    return doc;
  }
  return { JsPDF: RecordingPdf as unknown as typeof jsPDF, drawn, rules, pages: () => pages };
}

async function report<Row>(list: ExportList<Row>, rows: Row[]) {
  const recording = recordingPdf();
  const table = {
    title: list.title,
    columns: list.pdfColumns,
    rows: rows.map((row) => list.pdfColumns.map((column) => column.text(row))),
    exportedAt: '14/12/2026, 10.30.00',
  };
  // The fonts the page would fetch for this text.
  const fonts = testFontsFor(tableCodePoints(table));
  const { bytes, missing } = await buildPdfReport(recording.JsPDF, table, fonts);
  return { ...recording, bytes, missing, fonts };
}

// The text of the file as pdftotext reads it back, as a reader's copy and paste would.
function pdfText(bytes: ArrayBuffer): string {
  const folder = mkdtempSync(join(tmpdir(), 'lumaro-report-'));
  try {
    const file = join(folder, 'report.pdf');
    writeFileSync(file, new Uint8Array(bytes));
    return execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

describe('buildPdfReport', () => {
  it('draws the title, the export line, the bold header and the rule on the first page only', async () => {
    const { drawn, rules, pages } = await report(
      TRANSACTION_EXPORT,
      Array.from({ length: 34 }, (_, index) => sale({ id: index + 1 })),
    );
    expect(drawn.slice(0, 7)).toEqual([
      { page: 1, text: 'Laporan Transaksi', x: 14, y: 24, size: 16, style: 'normal' },
      { page: 1, text: 'Tanggal Export: 14/12/2026, 10.30.00', x: 14, y: 34, size: 10, style: 'normal' },
      { page: 1, text: 'ID', x: 14, y: 42, size: 9, style: 'bold' },
      { page: 1, text: 'Barang', x: 34, y: 42, size: 9, style: 'bold' },
      { page: 1, text: 'Jumlah', x: 54, y: 42, size: 9, style: 'bold' },
      { page: 1, text: 'Tanggal', x: 89, y: 42, size: 9, style: 'bold' },
      { page: 1, text: 'Status', x: 154, y: 42, size: 9, style: 'bold' },
    ]);
    expect(rules).toEqual([[14, 47, 196, 47, 0.5]]);
    const ids = drawn.filter((entry) => entry.x === 14 && entry.size === 8);
    expect(ids.slice(0, 2).map(({ page, y }) => [page, y])).toEqual([
      [1, 49],
      [1, 56],
    ]);
    expect(ids.slice(32).map(({ page, y, text }) => [page, y, text])).toEqual([
      [1, 273, '33'],
      [2, 24, '34'],
    ]);
    expect(drawn.filter((entry) => entry.page === 2 && entry.size !== 8)).toEqual([]);
    expect(pages()).toBe(2);
  });

  it('moves the row after a long description down past its last line', async () => {
    const long = 'Biji kopi pilihan dari dataran tinggi Gayo yang disangrai sedang dan digiling halus setiap pagi';
    const { drawn } = await report(PRODUCT_EXPORT, [product({ description: long }), product({ name: 'Teh' })]);
    const description = drawn.filter((entry) => entry.x === 54 && entry.size === 8 && entry.text !== 'Gula aren');
    expect(description.length).toBeGreaterThanOrEqual(3);
    const next = drawn.find((entry) => entry.text === 'Teh')!;
    expect(next.y).toBe(49 + description.length * 3 + 1);
    expect(next.y).toBeGreaterThan(description.at(-1)!.y + 3);
    expect(drawn.find((entry) => entry.text === 'Bundle Price')).toMatchObject({ x: 189, y: 42 });
  });

  it('marks a cell cut at the most lines a page holds, and draws every line of a shorter one', async () => {
    const words = (count: number) => Array.from({ length: count }, (_, index) => `kata${index}`).join(' ');
    const { drawn } = await report(PRODUCT_EXPORT, [
      product({ description: words(400) }),
      product({ name: 'Teh', description: words(20) }),
    ]);
    const cells = (name: string) => {
      const start = drawn.findIndex((entry) => entry.text === name && entry.size === 8);
      return drawn.slice(start).filter((entry) => entry.x === 54 && entry.size === 8);
    };
    const cut = cells('Kopi Susu').filter((entry) => entry.page === drawn.find((e) => e.text === 'Kopi Susu')!.page);
    expect(cut.length).toBe(PDF_MAX_CELL_LINES);
    expect(cut.at(-1)!.text.endsWith(PDF_CUT_MARK)).toBe(true);
    expect(cells('Teh').every((entry) => !entry.text.includes(PDF_CUT_MARK))).toBe(true);
  });

  it('draws the header and rule alone for an empty list, on one page', async () => {
    const { drawn, rules, pages } = await report(PRODUCT_EXPORT, []);
    expect(drawn.map((entry) => entry.text)).toEqual([
      'Laporan Produk',
      'Tanggal Export: 14/12/2026, 10.30.00',
      'Nama',
      'Deskripsi',
      'Stok',
      'Harga',
      'COGS',
      'Bundle Qty',
      'Bundle Price',
    ]);
    expect(rules).toHaveLength(1);
    expect(pages()).toBe(1);
  });

  it('gives back every character of Indonesian names, rupiah figures and symbols the font has', async () => {
    const names = ['Café', 'Nasi Goréng', '₹ 10', 'Sambal ½ kg', 'Kue “Lapis” – €2', 'Şeker Ağda'];
    const { bytes, missing } = await report(
      PRODUCT_EXPORT,
      names.map((name) => product({ name, description: 'Rp 5.000,50', price: 1_234_567 })),
    );
    const text = pdfText(bytes);
    for (const name of names) expect(text).toContain(name);
    expect(text).toContain('Rp 5.000,50');
    expect(text).toContain('Laporan Produk');
    expect(missing).toBe(0);
  });

  it.each([
    ['a hot drink sign', 'Kopi ☕', ['NotoSansSymbols2-Regular']],
    ['a sign from the mathematical font', '≥ 2 pcs', ['NotoSansMath-Regular']],
    ['Chinese', '茶', ['DroidSansFallbackFull']],
    ['Chinese among Latin letters and a price', 'Teh 珍珠奶茶 Rp 5.000', ['DroidSansFallbackFull']],
    ['emoji beyond the basic plane', 'Es Kopi 😀 🍜', ['Symbola']],
    [
      'all of them in one cell',
      'Kopi ☕ ≥ 2 茶 😀',
      ['NotoSansMath-Regular', 'NotoSansSymbols2-Regular', 'Symbola', 'DroidSansFallbackFull'],
    ],
  ])('gives back %s, drawn by the fallback fonts it needs alone', async (_name, name, fallbacks) => {
    const { bytes, missing, fonts } = await report(PRODUCT_EXPORT, [product({ name, description: name })]);
    expect(fonts.fallbacks.map((font) => font.name)).toEqual(fallbacks);
    const text = pdfText(bytes);
    expect(text).toContain(`${name}\n`);
    expect(text.split(name)).toHaveLength(3);
    expect(missing).toBe(0);
  });

  it('fetches no fallback for a report its main font draws whole', async () => {
    const { fonts } = await report(PRODUCT_EXPORT, [product({ name: 'Nasi Goréng “Spesial” – ₹ 10' })]);
    expect(fonts.fallbacks).toEqual([]);
  });

  it('draws each run of one font in its own call, one after another on the line', async () => {
    const { drawn } = await report(PRODUCT_EXPORT, [product({ name: 'Teh 茶 ≥2' })]);
    const runs = drawn.filter((entry) => entry.size === 8 && entry.x >= 14 && entry.x < 34 && entry.page === 1);
    expect(runs.map((entry) => entry.text)).toEqual(['Teh ', '茶', ' ', '≥', '2']);
    expect(runs.every((entry) => entry.y === runs[0].y)).toBe(true);
    const xs = runs.map((entry) => entry.x);
    expect(xs).toEqual([...xs].sort((a, b) => a - b));
    expect(new Set(xs).size).toBe(xs.length);
  });

  it('draws a mark for each character no embedded font has, counts them, and keeps the others', async () => {
    // Bubble tea came after every emoji the fonts have; the Egyptian sign is in none of them.
    const { bytes, missing } = await report(PRODUCT_EXPORT, [product({ name: 'Boba 🧋 ☕' }), product({ name: '𓀀 Teh' })]);
    const text = pdfText(bytes);
    expect(text).toContain(`Boba ${PDF_MISSING_GLYPH_MARK} ☕`);
    expect(text).toContain(`${PDF_MISSING_GLYPH_MARK} Teh`);
    expect(missing).toBe(2);
  });

  it('wraps Chinese text without spaces between its characters, and gives every one back', async () => {
    const long = '珍珠奶茶'.repeat(12);
    const { bytes, drawn } = await report(PRODUCT_EXPORT, [product({ description: long })]);
    const lines = drawn.filter((entry) => entry.x === 54 && entry.size === 8);
    expect(lines.length).toBeGreaterThan(1);
    expect(lines.map((entry) => entry.text).join('')).toBe(long);
    expect(pdfText(bytes).replace(/\s/g, '')).toContain(long);
  });

  it('marks the characters of a fallback it was not given, so a missing font is never silent', async () => {
    const recording = recordingPdf();
    const table = { title: 'Laporan', columns: [{ header: 'Nama', width: 60 }], rows: [['Teh 茶']], exportedAt: '-' };
    const { bytes, missing } = await buildPdfReport(recording.JsPDF, table, testFonts([]));
    expect(pdfText(bytes)).toContain(`Teh ${PDF_MISSING_GLYPH_MARK}`);
    expect(missing).toBe(1);
  });

  it('writes names outside the standard font without failing', async () => {
    const { bytes } = await report(PRODUCT_EXPORT, [product({ name: 'Kopi → Teh 😀 咖啡' })]);
    expect(new TextDecoder('latin1').decode(bytes.slice(0, 5))).toBe('%PDF-');
  });
});
