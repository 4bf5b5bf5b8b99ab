import { describe, expect, it } from 'vitest';
import { codePointRanges, FONT_UNREADABLE_TEXT, glyphMap, inRanges } from './pdfCmap';
import { testFonts } from './testFonts';

// Glyph ids as the fonts' own tables give them (read with fontTools when these cases were written).
describe('glyphMap of the installed report fonts', () => {
  const fonts = testFonts();
  const byName = (name: string) => fonts.fallbacks.find((font) => font.name === name)!.data;
  it.each([
    ['the main font, basic plane only', () => fonts.regular, 0x41, true],
    ['the main font lacks Chinese', () => fonts.regular, 0x8336, false],
    ['"≥" in the mathematical font', () => byName('NotoSansMath-Regular'), 0x2265, 758],
    ['an emoji beyond the basic plane, from the full-Unicode subtable', () => byName('Symbola'), 0x1f600, 8774],
    ['"茶" in the Chinese font', () => byName('DroidSansFallbackFull'), 0x8336, 20686],
    ['bubble tea in none of them', () => byName('Symbola'), 0x1f9cb, false],
  ])('%s', (_name, file, codePoint, expected) => {
    const glyph = glyphMap(file()).get(codePoint);
    if (expected === true) expect(glyph).toBeGreaterThan(0);
    else if (expected === false) expect(glyph).toBeUndefined();
    else expect(glyph).toBe(expected);
  });

  it('refuses a file that is no font, and a font cut short, with its text', () => {
    expect(() => glyphMap('not a font')).toThrow(FONT_UNREADABLE_TEXT);
    expect(() => glyphMap(fonts.regular.slice(0, 400))).toThrow(FONT_UNREADABLE_TEXT);
  });
});

describe('code point ranges', () => {
  it('joins neighbours and finds members by halving', () => {
    const ranges = codePointRanges(new Map([0x41, 0x42, 0x43, 0x61, 0x1f600].map((code) => [code, 1])));
    expect(ranges).toEqual([
      [0x41, 0x43],
      [0x61, 0x61],
      [0x1f600, 0x1f600],
    ]);
    expect([0x40, 0x41, 0x43, 0x44, 0x61, 0x1f600, 0x1f601].map((code) => inRanges(ranges, code))).toEqual([
      false,
      true,
      true,
      false,
      true,
      true,
      false,
    ]);
  });
});
