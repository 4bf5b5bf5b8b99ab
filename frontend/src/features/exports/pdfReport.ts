// The PDF report of a list with jsPDF: title, export time, header and rule on the first page, then
// the rows as wrapped cells placed by the layout planner, all in the embedded Unicode font.
import type { jsPDF as JsPdf } from 'jspdf';
import type { PdfFontFiles } from './pdfFonts';
import { drawableText } from './pdfGlyphs';
import {
  columnStarts,
  keptCellLines,
  PDF_EXPORT_LINE,
  PDF_HEADER,
  PDF_PAGE,
  PDF_ROWS,
  PDF_RULE,
  PDF_TITLE,
  planRows,
} from './pdfLayout';

type JsPdfConstructor = typeof JsPdf;

export interface PdfTable {
  title: string;
  columns: readonly { header: string; width: number }[];
  rows: readonly (readonly string[])[];
  exportedAt: string; // the export line's time text, written where the export started
}

// jsPDF's built-in fonts know only Latin-1: Indonesian names with other letters and symbols need their own.
const FONT_FAMILY = 'NotoSans';

interface FontWithMap {
  metadata?: { cmap?: { unicode?: { codeMap?: Record<number, number> } } };
}

function embedFonts(doc: JsPdf, fonts: PdfFontFiles): (codePoint: number) => boolean {
  doc.addFileToVFS('NotoSans-Regular.ttf', fonts.regular);
  doc.addFileToVFS('NotoSans-Bold.ttf', fonts.bold);
  doc.addFont('NotoSans-Regular.ttf', FONT_FAMILY, 'normal');
  doc.addFont('NotoSans-Bold.ttf', FONT_FAMILY, 'bold');
  doc.setFont(FONT_FAMILY, 'normal');
  // Both weights cover the same characters.
  const codeMap = (doc.getFont() as FontWithMap).metadata?.cmap?.unicode?.codeMap ?? {};
  return (codePoint) => codeMap[codePoint] !== undefined && codeMap[codePoint] !== 0;
}

export interface PdfReport {
  bytes: ArrayBuffer;
  /** Characters no embedded font draws, each shown as a mark. */
  missing: number;
}

const POINTS_PER_MM = 72 / 25.4;
// jsPDF spaces the lines of one text call by font size × factor.
const ROW_LINE_FACTOR = (PDF_ROWS.lineHeight * POINTS_PER_MM) / PDF_ROWS.fontSize;

export async function buildPdfReport(
  JsPDF: JsPdfConstructor,
  table: PdfTable,
  fonts: PdfFontFiles,
  pause: () => Promise<void> = async () => {},
): Promise<PdfReport> {
  const doc = new JsPDF({ orientation: 'portrait', unit: 'mm', format: 'a4' });
  const hasGlyph = embedFonts(doc, fonts);
  let missing = 0;
  const drawable = (text: string) => {
    const drawn = drawableText(text, hasGlyph);
    missing += drawn.missing;
    return drawn.text;
  };
  const left = PDF_PAGE.margin;
  doc.setTextColor(0, 0, 0);
  doc.setFont(FONT_FAMILY, 'normal');
  doc.setFontSize(PDF_TITLE.fontSize);
  doc.text(drawable(table.title), left, PDF_TITLE.y);
  doc.setFontSize(PDF_EXPORT_LINE.fontSize);
  doc.text(drawable(`Tanggal Export: ${table.exportedAt}`), left, PDF_EXPORT_LINE.y);

  const starts = columnStarts(table.columns.map((column) => column.width));
  doc.setFont(FONT_FAMILY, 'bold');
  doc.setFontSize(PDF_HEADER.fontSize);
  table.columns.forEach((column, index) => doc.text(drawable(column.header), starts[index], PDF_HEADER.y));
  doc.setLineWidth(PDF_RULE.thickness);
  doc.line(left, PDF_RULE.y, PDF_PAGE.width - PDF_PAGE.margin, PDF_RULE.y);

  // Wrapping needs the row font's measures.
  doc.setFont(FONT_FAMILY, 'normal');
  doc.setFontSize(PDF_ROWS.fontSize);
  doc.setLineHeightFactor(ROW_LINE_FACTOR);
  const wrapped: string[][][] = [];
  for (const cells of table.rows) {
    await pause();
    wrapped.push(
      table.columns.map((column, index) => {
        const text = drawable(cells[index] ?? '');
        const lines = text ? (doc.splitTextToSize(text, column.width - PDF_ROWS.cellPadding) as string[]) : [];
        return keptCellLines(lines);
      }),
    );
  }

  const { places } = planRows(wrapped.map((cells) => Math.max(1, ...cells.map((lines) => lines.length))));
  let page = 0;
  for (const [rowIndex, cells] of wrapped.entries()) {
    await pause();
    const place = places[rowIndex];
    if (place.page > page) {
      doc.addPage();
      page = place.page;
    }
    cells.forEach((lines, index) => {
      if (lines.length > 0) doc.text(lines, starts[index], place.y);
    });
  }
  await pause();
  return { bytes: doc.output('arraybuffer'), missing };
}
