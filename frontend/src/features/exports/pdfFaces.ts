// The report's fonts inside one jsPDF document: which one draws a character, how wide it is, and the
// text call that draws a run. jsPDF reads only a font's basic-plane character map and writes text as
// UTF-16 units, so a character beyond that plane (most emoji) is drawn through a private-use code
// mapped to its glyph, and the file's text map is mended to give the real character back to a reader.
import type { jsPDF as JsPdf } from 'jspdf';
import { glyphMap, type FontBinary, type GlyphMap } from './pdfCmap';
import { MAIN_FACE, NO_FACE, type PlacedGlyph } from './pdfGlyphs';

export interface PdfFallbackFile {
  name: string;
  data: FontBinary;
}

/** The font files as jsPDF's file store takes them: one character per byte. */
export interface PdfFontFiles {
  regular: FontBinary;
  bold: FontBinary;
  /** Only those the report's text needs, in the order they are tried. */
  fallbacks: readonly PdfFallbackFile[];
}

export type FontWeight = 'normal' | 'bold';

export interface PdfFaces {
  /** The face index that draws the character: the main font first, then each fallback in its order. */
  faceOf(codePoint: number): number;
  /** The glyph's advance at the font size, in the document's unit. */
  widthOf(glyph: PlacedGlyph, weight: FontWeight, fontSize: number): number;
  /** Draws one run of a face at the baseline point, in the weight where the face has it. */
  draw(text: string, face: number, weight: FontWeight, x: number, y: number): void;
}

interface TtfMetadata {
  cmap: { unicode: { codeMap: Record<number, number> } };
  widthOfGlyph(glyph: number): number;
}

interface Face {
  family: string;
  weight: FontWeight;
  glyphs: GlyphMap;
  metadata: TtfMetadata;
  // Characters beyond the basic plane and the private-use codes that stand for them, both ways.
  standIns: Map<number, number>;
  standsFor: Map<number, number>;
  nextStandIn: number;
}

const MAIN_FAMILY = 'NotoSans';
const PRIVATE_USE_FIRST = 0xe000;
const PRIVATE_USE_LAST = 0xf8ff;
const POINTS_PER_EM = 1000;
export const TOO_MANY_SYMBOLS_TEXT = 'Terlalu banyak simbol berbeda untuk satu laporan PDF.';

function embed(doc: JsPdf, data: FontBinary, family: string, weight: FontWeight, glyphs = glyphMap(data)): Face {
  const file = `${family}-${weight}.ttf`;
  doc.addFileToVFS(file, data);
  doc.addFont(file, family, weight);
  doc.setFont(family, weight);
  const metadata = (doc.getFont() as unknown as { metadata: TtfMetadata }).metadata;
  return { family, weight, glyphs, metadata, standIns: new Map(), standsFor: new Map(), nextStandIn: PRIVATE_USE_FIRST };
}

function standInFor(face: Face, codePoint: number): number {
  const known = face.standIns.get(codePoint);
  if (known !== undefined) return known;
  // A private-use code the font itself maps would draw its own glyph: those are passed over.
  while (face.nextStandIn <= PRIVATE_USE_LAST && face.glyphs.has(face.nextStandIn)) face.nextStandIn += 1;
  if (face.nextStandIn > PRIVATE_USE_LAST) throw new Error(TOO_MANY_SYMBOLS_TEXT);
  const code = face.nextStandIn++;
  face.standIns.set(codePoint, code);
  face.standsFor.set(code, codePoint);
  face.metadata.cmap.unicode.codeMap[code] = face.glyphs.get(codePoint)!;
  return code;
}

// The text as jsPDF draws it with this face: every character beyond the basic plane as its stand-in.
function encoded(face: Face, text: string): string {
  let out = '';
  for (const character of text) {
    const codePoint = character.codePointAt(0)!;
    out += codePoint > 0xffff && face.glyphs.has(codePoint) ? String.fromCharCode(standInFor(face, codePoint)) : character;
  }
  return out;
}

const hex = (code: number) => code.toString(16).padStart(4, '0');

function utf16Hex(codePoint: number): string {
  if (codePoint <= 0xffff) return hex(codePoint);
  const offset = codePoint - 0x10000;
  return hex(0xd800 + (offset >> 10)) + hex(0xdc00 + (offset & 0x3ff));
}

// jsPDF writes each font's text map ("ToUnicode") from the codes drawn, four hex digits each; for a
// stand-in the entry is rewritten to the real character in UTF-16. The handler runs before jsPDF's own
// font writer and hands it a stream writer that does this.
function mendTextMaps(doc: JsPdf, faces: Face[]) {
  const events = doc.internal.events;
  const token = events.subscribe('putFont', (args: { font: { metadata?: unknown }; putStream: (options: { data: string }) => void }) => {
    const face = faces.find((entry) => entry.metadata === args.font.metadata && entry.standsFor.size > 0);
    if (!face) return;
    const putStream = args.putStream;
    args.putStream = (options) => {
      if (!options.data.startsWith('/CIDInit')) return putStream(options);
      const data = options.data.replace(/<([0-9a-f]{4})><([0-9a-f]{4})>/g, (entry, glyph: string, code: string) => {
        const real = face.standsFor.get(parseInt(code, 16));
        return real === undefined ? entry : `<${glyph}><${utf16Hex(real)}>`;
      });
      putStream({ ...options, data });
    };
  });
  const topics = events.getTopics();
  const { [token]: mine, ...others } = topics.putFont;
  topics.putFont = { [token]: mine, ...others };
}

export function embedFaces(doc: JsPdf, files: PdfFontFiles): PdfFaces {
  const regular = embed(doc, files.regular, MAIN_FAMILY, 'normal');
  // Both weights of the main font cover the same characters.
  const bold = embed(doc, files.bold, MAIN_FAMILY, 'bold', regular.glyphs);
  const fallbacks = files.fallbacks.map((file) => embed(doc, file.data, file.name, 'normal'));
  mendTextMaps(doc, [regular, bold, ...fallbacks]);
  const faces = [regular, ...fallbacks];
  const faceFor = (index: number, weight: FontWeight) => (index === MAIN_FACE && weight === 'bold' ? bold : faces[index]);
  const unitsPerPoint = 1 / doc.internal.scaleFactor;

  return {
    faceOf: (codePoint) => {
      const index = faces.findIndex((face) => face.glyphs.has(codePoint));
      return index < 0 ? NO_FACE : index;
    },
    widthOf: (glyph, weight, fontSize) => {
      const face = faceFor(glyph.face, weight);
      const id = face.glyphs.get(glyph.text.codePointAt(0)!) ?? 0;
      // The file gives each advance as a whole thousandth of the size, so the runs are placed by those.
      return (Math.trunc(face.metadata.widthOfGlyph(id)) / POINTS_PER_EM) * fontSize * unitsPerPoint;
    },
    draw: (text, index, weight, x, y) => {
      const face = faceFor(index, weight);
      doc.setFont(face.family, face.weight);
      doc.text(encoded(face, text), x, y);
    },
  };
}
