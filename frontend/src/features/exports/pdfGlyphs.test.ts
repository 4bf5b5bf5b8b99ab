import { describe, expect, it } from 'vitest';
import { drawableText, PDF_MISSING_GLYPH_MARK as MARK } from './pdfGlyphs';

// A font with the printable ASCII range and "é" only.
const hasGlyph = (codePoint: number) => (codePoint >= 0x20 && codePoint < 0x7f) || codePoint === 0xe9;

describe('drawableText', () => {
  it.each([
    ['plain text', 'Kopi Susu', 'Kopi Susu', 0],
    ['a letter the font has', 'Café', 'Café', 0],
    ['a letter it lacks', 'Nasi Gorèng', `Nasi Gor${MARK}ng`, 1],
    ['an emoji beyond the basic plane, one mark', 'Kopi 😀', `Kopi ${MARK}`, 1],
    ['an emoji with its look selector, one mark', 'Kopi ☕️', `Kopi ${MARK}`, 1],
    ['several in a row', '茶茶', `${MARK}${MARK}`, 2],
    ['line feeds kept, tabs a space', 'a\nb\tc', 'a\nb c', 0],
    ['empty', '', '', 0],
  ])('%s', (_name, text, expected, missing) => {
    expect(drawableText(text, hasGlyph)).toEqual({ text: expected, missing });
  });
});
