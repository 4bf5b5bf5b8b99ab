// The PDF report of a list with jsPDF: title, export time, header and rule on the first page, then
// the rows as wrapped cells placed by the layout planner. Each character is drawn in the first embedded
// font that has it; one none has is drawn as a mark and counted.
import type { jsPDF as JsPdf } from 'jspdf';
import { embedFaces, type FontWeight, type PdfFaces, type PdfFontFiles } from './pdfFaces';
import { codePointsOf, placeGlyphs, type PlacedText } from './pdfGlyphs';
import {
  columnStarts,
  keptCellLines,
  PDF_CUT_MARK,
  PDF_EXPORT_LINE,
  PDF_HEADER,
  PDF_PAGE,
  PDF_ROWS,
  PDF_RULE,
  PDF_TITLE,
  planRows,
} from './pdfLayout';
import { lineRuns, wrapGlyphs, type SizedGlyph } from './pdfTextLines';

type JsPdfConstructor = typeof JsPdf;

export interface PdfTable {
  title: string;
  columns: readonly { header: string; width: number }[];
  rows: readonly (readonly string[])[];
  exportedAt: string; // the export line's time text, written where the export started
}

export interface PdfReport {
  bytes: ArrayBuffer;
  /** Characters no embedded font draws, each shown as a mark. */
  missing: number;
}

/** Every character a report draws, so the fonts it needs can be chosen before any is fetched. */
export function tableCodePoints(table: PdfTable): Set<number> {
  return codePointsOf([
    table.title,
    exportLine(table),
    ...table.columns.map((column) => column.header),
    ...table.rows.flat(),
    PDF_CUT_MARK,
  ]);
}

const exportLine = (table: PdfTable) => `Tanggal Export: ${table.exportedAt}`;

type Line = SizedGlyph[];

// Draws one line run after run, each in its own font, from the left edge.
function drawLine(faces: PdfFaces, line: readonly SizedGlyph[], weight: FontWeight, x: number, y: number) {
  let left = x;
  for (const run of lineRuns(line)) {
    faces.draw(run.text, run.face, weight, left, y);
    left += run.width;
  }
}

export async function buildPdfReport(
  JsPDF: JsPdfConstructor,
  table: PdfTable,
  fonts: PdfFontFiles,
  pause: () => Promise<void> = async () => {},
): Promise<PdfReport> {
  const doc = new JsPDF({ orientation: 'portrait', unit: 'mm', format: 'a4' });
  const faces = embedFaces(doc, fonts);
  let missing = 0;
  const sized = (text: string, weight: FontWeight, fontSize: number): SizedGlyph[] => {
    const placed: PlacedText = placeGlyphs(text, faces.faceOf);
    missing += placed.missing;
    return placed.glyphs.map((glyph) => ({ ...glyph, width: faces.widthOf(glyph, weight, fontSize) }));
  };
  const left = PDF_PAGE.margin;
  doc.setTextColor(0, 0, 0);
  doc.setFontSize(PDF_TITLE.fontSize);
  drawLine(faces, sized(table.title, 'normal', PDF_TITLE.fontSize), 'normal', left, PDF_TITLE.y);
  doc.setFontSize(PDF_EXPORT_LINE.fontSize);
  drawLine(faces, sized(exportLine(table), 'normal', PDF_EXPORT_LINE.fontSize), 'normal', left, PDF_EXPORT_LINE.y);

  const starts = columnStarts(table.columns.map((column) => column.width));
  doc.setFontSize(PDF_HEADER.fontSize);
  table.columns.forEach((column, index) =>
    drawLine(faces, sized(column.header, 'bold', PDF_HEADER.fontSize), 'bold', starts[index], PDF_HEADER.y),
  );
  doc.setLineWidth(PDF_RULE.thickness);
  doc.line(left, PDF_RULE.y, PDF_PAGE.width - PDF_PAGE.margin, PDF_RULE.y);

  const size = PDF_ROWS.fontSize;
  const [cutMark] = sized(PDF_CUT_MARK, 'normal', size);
  const wrapped: Line[][][] = [];
  for (const cells of table.rows) {
    await pause();
    wrapped.push(
      table.columns.map((column, index) =>
        keptCellLines(wrapGlyphs(sized(cells[index] ?? '', 'normal', size), column.width - PDF_ROWS.cellPadding), cutMark),
      ),
    );
  }

  const { places } = planRows(wrapped.map((cells) => Math.max(1, ...cells.map((lines) => lines.length))));
  doc.setFontSize(size);
  let page = 0;
  for (const [rowIndex, cells] of wrapped.entries()) {
    await pause();
    const place = places[rowIndex];
    if (place.page > page) {
      doc.addPage();
      page = place.page;
    }
    cells.forEach((lines, index) =>
      lines.forEach((line, lineIndex) => drawLine(faces, line, 'normal', starts[index], place.y + lineIndex * PDF_ROWS.lineHeight)),
    );
  }
  await pause();
  return { bytes: doc.output('arraybuffer'), missing };
}
