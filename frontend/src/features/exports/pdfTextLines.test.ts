import { describe, expect, it } from 'vitest';
import { lineRuns, wrapGlyphs, type SizedGlyph } from './pdfTextLines';

// Latin letters and spaces are 1 wide in face 0; Chinese characters 2 wide in face 1.
function glyphs(text: string): SizedGlyph[] {
  return [...text].map((character) =>
    character.codePointAt(0)! > 0x2e80
      ? { text: character, face: 1, width: 2 }
      : { text: character, face: 0, width: character === '\n' ? 0 : 1 },
  );
}

const wrapped = (text: string, width: number) => wrapGlyphs(glyphs(text), width).map((line) => line.map((glyph) => glyph.text).join(''));

describe('wrapGlyphs', () => {
  it.each([
    ['fits on one line', 'ab cd', 5, ['ab cd']],
    ['a word exactly the width', 'abc', 3, ['abc']],
    ['breaks at spaces, none at a line start', 'ab cd ef', 5, ['ab cd', 'ef']],
    ['a word that does not fit moves down whole', 'abcd ef', 4, ['abcd', 'ef']],
    ['a word wider than the column is cut between characters', 'abcdefgh', 3, ['abc', 'def', 'gh']],
    ['a long word after a short one fills the rest of its line first', 'ab cdefgh', 5, ['ab cd', 'efgh']],
    ['a long word with no room left on the line starts the next one', 'abcd efghij', 4, ['abcd', 'efgh', 'ij']],
    ['Chinese without spaces, measured in its own font', '珍珠奶茶', 5, ['珍珠', '奶茶']],
    ['Latin and Chinese on one line', 'Teh 茶', 6, ['Teh 茶']],
    ['line feeds start lines; an empty one stays', 'a\n\nb', 5, ['a', '', 'b']],
    ['two spaces inside a line stay', 'a  b', 5, ['a  b']],
    ['empty text, no line', '', 5, []],
  ])('%s', (_name, text, width, expected) => {
    expect(wrapped(text, width)).toEqual(expected);
  });

  it('never puts a line wider than the column while a word can be cut', () => {
    for (const line of wrapGlyphs(glyphs('Biji kopi 珍珠奶茶奶茶 pilihan dataran tinggi Gayo'), 7)) {
      expect(line.reduce((sum, glyph) => sum + glyph.width, 0)).toBeLessThanOrEqual(7);
    }
  });
});

describe('lineRuns', () => {
  it('joins neighbours of one face into one run with their summed width', () => {
    expect(lineRuns(glyphs('Teh 茶茶 ok'))).toEqual([
      { face: 0, text: 'Teh ', width: 4 },
      { face: 1, text: '茶茶', width: 4 },
      { face: 0, text: ' ok', width: 3 },
    ]);
  });
});
