// Which embedded font draws each character of a PDF text: the first that has it. A character none has
// becomes a visible mark in the main font and is counted, so a name is never shortened without a trace.
export const PDF_MISSING_GLYPH_MARK = '\uFFFD';

// Invisible selectors of an emoji's look: they draw nothing in any font.
const VARIATION_SELECTORS = /[\uFE0E\uFE0F]/g;

/** The main font's place: the mark, spaces and line feeds are drawn in it. */
export const MAIN_FACE = 0;
/** What a face chooser answers for a character no font has. */
export const NO_FACE = -1;

export interface PlacedGlyph {
  text: string; // one character (a code point, one or two UTF-16 units)
  face: number;
}

export interface PlacedText {
  glyphs: PlacedGlyph[];
  missing: number;
}

/** Each character with the font that draws it; line feeds stay, other control characters become a space. */
export function placeGlyphs(text: string, faceOf: (codePoint: number) => number): PlacedText {
  let missing = 0;
  const glyphs: PlacedGlyph[] = [];
  for (const character of text.replace(VARIATION_SELECTORS, '')) {
    const codePoint = character.codePointAt(0)!;
    const face = character === '\n' ? MAIN_FACE : faceOf(codePoint);
    if (character === '\n' || face !== NO_FACE) glyphs.push({ text: character, face });
    else if (codePoint < 0x20) glyphs.push({ text: ' ', face: MAIN_FACE });
    else {
      glyphs.push({ text: PDF_MISSING_GLYPH_MARK, face: MAIN_FACE });
      missing += 1;
    }
  }
  return { glyphs, missing };
}

/** Every code point a text needs drawn, as a report's font loader asks before it fetches anything. */
export function codePointsOf(texts: Iterable<string>, into = new Set<number>()): Set<number> {
  for (const text of texts) for (const character of text) into.add(character.codePointAt(0)!);
  return into;
}
