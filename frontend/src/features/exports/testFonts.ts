// The report fonts for tests in Node, read from the same installed packages that the build copies.
import { readFileSync } from 'node:fs';
import { codePointRanges, glyphMap } from './pdfCmap';
import type { PdfFontFiles } from './pdfFaces';
import { neededFallbacks } from './pdfFontChoice';
import { PDF_FALLBACK_FONTS, PDF_MAIN_FONTS } from './pdfFontTable';

const read = (path: string) => readFileSync(path).toString('latin1');
const files = new Map<string, string>();
const cached = (path: string) => files.get(path) ?? files.set(path, read(path)).get(path)!;

/** The main fonts with the fallbacks named (every one unless told), in the table's order. */
export function testFonts(fallbacks: readonly string[] = PDF_FALLBACK_FONTS.map((font) => font.name)): PdfFontFiles {
  return {
    regular: cached(PDF_MAIN_FONTS.regular.path),
    bold: cached(PDF_MAIN_FONTS.bold.path),
    fallbacks: PDF_FALLBACK_FONTS.filter((font) => fallbacks.includes(font.name)).map((font) => ({
      name: font.name,
      data: cached(font.path),
    })),
  };
}

const coverage = new Map<string, [number, number][]>();
const coverageOf = (path: string) => coverage.get(path) ?? coverage.set(path, codePointRanges(glyphMap(cached(path)))).get(path)!;

/** The fonts the page would fetch for these characters: the main pair and the fallbacks they need. */
export function testFontsFor(codePoints: Iterable<number>): PdfFontFiles {
  const needed = neededFallbacks(
    codePoints,
    coverageOf(PDF_MAIN_FONTS.regular.path),
    PDF_FALLBACK_FONTS.map((font) => coverageOf(font.path)),
  );
  return testFonts(needed.map((index) => PDF_FALLBACK_FONTS[index].name));
}
