import { describe, expect, it } from 'vitest';
import { codePointsOf, NO_FACE, placeGlyphs, PDF_MISSING_GLYPH_MARK as MARK } from './pdfGlyphs';

// The main font has the printable ASCII range and "é"; a fallback has "茶" and "😀".
const faceOf = (codePoint: number) =>
  (codePoint >= 0x20 && codePoint < 0x7f) || codePoint === 0xe9 ? 0 : codePoint === 0x8336 || codePoint === 0x1f600 ? 1 : NO_FACE;

// The placed text written as "text@face" runs, to read the table at a glance.
function runs(text: string) {
  const { glyphs, missing } = placeGlyphs(text, faceOf);
  const out: string[] = [];
  let last = -2;
  for (const glyph of glyphs) {
    if (glyph.face === last) out[out.length - 1] = out[out.length - 1].replace(/@\d+$/, '') + `${glyph.text}@${glyph.face}`;
    else out.push(`${glyph.text}@${glyph.face}`);
    last = glyph.face;
  }
  return { runs: out, missing };
}

describe('placeGlyphs', () => {
  it.each([
    ['plain text', 'Kopi Susu', ['Kopi Susu@0'], 0],
    ['a letter the main font has', 'Café', ['Café@0'], 0],
    ['a fallback character between main ones', 'Teh 茶 panas', ['Teh @0', '茶@1', ' panas@0'], 0],
    ['an emoji beyond the basic plane, one glyph', 'Kopi 😀', ['Kopi @0', '😀@1'], 0],
    ['a letter no font has, one mark', 'Nasi Gorèng', [`Nasi Gor${MARK}ng@0`], 1],
    ['an emoji no font has, with its look selector, one mark', 'Kopi ☕️', [`Kopi ${MARK}@0`], 1],
    ['several in a row', '≥≥茶', [`${MARK}${MARK}@0`, '茶@1'], 2],
    ['line feeds kept, tabs a space', 'a\nb\tc', ['a\nb c@0'], 0],
    ['empty', '', [], 0],
  ])('%s', (_name, text, expected, missing) => {
    expect(runs(text)).toEqual({ runs: expected, missing });
  });

  it('gives every code point of the texts once, emoji whole', () => {
    expect([...codePointsOf(['Teh 😀', 'eh'])].sort((a, b) => a - b)).toEqual([0x20, 0x54, 0x65, 0x68, 0x1f600]);
  });
});
