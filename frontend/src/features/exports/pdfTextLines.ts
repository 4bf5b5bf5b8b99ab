// Wraps a PDF cell whose characters may come from several fonts: each is measured in its own font, lines
// break at spaces, and a word wider than the column (a long code, or Chinese text without spaces) is cut
// between characters.
import type { PlacedGlyph } from './pdfGlyphs';

export interface SizedGlyph extends PlacedGlyph {
  width: number;
}

export interface TextRun {
  face: number;
  text: string;
  width: number;
}

// Sums of widths drift by rounding; a line that fits to this much still fits.
const TOLERANCE = 1e-9;

const widthOf = (glyphs: readonly SizedGlyph[]) => glyphs.reduce((sum, glyph) => sum + glyph.width, 0);

function splitOn(glyphs: readonly SizedGlyph[], text: string): SizedGlyph[][] {
  const parts: SizedGlyph[][] = [[]];
  for (const glyph of glyphs) {
    if (glyph.text === text) parts.push([]);
    else parts[parts.length - 1].push(glyph);
  }
  return parts;
}

function wrapParagraph(words: SizedGlyph[][], spaces: SizedGlyph[], maxWidth: number): SizedGlyph[][] {
  const lines: SizedGlyph[][] = [[]];
  let line = lines[0];
  let lineWidth = 0;
  const newLine = () => {
    line = [];
    lines.push(line);
    lineWidth = 0;
  };
  words.forEach((word, index) => {
    // The space before a word is drawn only between two words of one line.
    const space = index > 0 && line.length > 0 ? spaces[index - 1] : null;
    const wordWidth = widthOf(word);
    if (lineWidth + (space?.width ?? 0) + wordWidth > maxWidth + TOLERANCE && line.length > 0 && wordWidth <= maxWidth) {
      newLine();
    } else if (space) {
      line.push(space);
      lineWidth += space.width;
    }
    // A word wider than the column fills this line, then whole lines, between its characters.
    for (const glyph of word) {
      if (lineWidth + glyph.width > maxWidth + TOLERANCE && line.length > 0) {
        if (line[line.length - 1] === space) line.pop();
        newLine();
      }
      line.push(glyph);
      lineWidth += glyph.width;
    }
  });
  return lines;
}

/** The cell's lines: each paragraph (split at line feeds) wrapped to the width; an empty text has none. */
export function wrapGlyphs(glyphs: readonly SizedGlyph[], maxWidth: number): SizedGlyph[][] {
  if (glyphs.length === 0) return [];
  return splitOn(glyphs, '\n').flatMap((paragraph) => {
    const spaces = paragraph.filter((glyph) => glyph.text === ' ');
    return wrapParagraph(splitOn(paragraph, ' '), spaces, maxWidth);
  });
}

/** A line as the text calls that draw it: neighbouring characters of one font go in one call. */
export function lineRuns(line: readonly SizedGlyph[]): TextRun[] {
  const runs: TextRun[] = [];
  for (const glyph of line) {
    const last = runs[runs.length - 1];
    if (last && last.face === glyph.face) {
      last.text += glyph.text;
      last.width += glyph.width;
    } else runs.push({ face: glyph.face, text: glyph.text, width: glyph.width });
  }
  return runs;
}
