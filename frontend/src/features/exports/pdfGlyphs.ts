// Which characters of a PDF cell the embedded font can draw: the others become a visible mark and are
// counted, so a name is never shortened without a trace.
export const PDF_MISSING_GLYPH_MARK = '\uFFFD';

// Invisible selectors of an emoji's look: they draw nothing in any font.
const VARIATION_SELECTORS = /[\uFE0E\uFE0F]/g;

export interface DrawableText {
  text: string;
  missing: number;
}

/** The text with every character the font has no glyph for replaced by the mark; line feeds stay. */
export function drawableText(text: string, hasGlyph: (codePoint: number) => boolean): DrawableText {
  let missing = 0;
  let out = '';
  for (const character of text.replace(VARIATION_SELECTORS, '')) {
    const codePoint = character.codePointAt(0)!;
    if (character === '\n' || hasGlyph(codePoint)) out += character;
    else if (codePoint < 0x20) out += ' ';
    else {
      out += PDF_MISSING_GLYPH_MARK;
      missing += 1;
    }
  }
  return { text: out, missing };
}
