// The report fonts for tests in Node, read from the same installed package that the build copies.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { PdfFontFiles } from './pdfFonts';

const FONTS_DIR = process.env.LUMARO_PDF_FONTS_DIR ?? '/usr/share/fonts/truetype/noto';

let files: PdfFontFiles | null = null;

export function testFonts(): PdfFontFiles {
  files ??= {
    regular: readFileSync(join(FONTS_DIR, 'NotoSans-Regular.ttf')).toString('latin1'),
    bold: readFileSync(join(FONTS_DIR, 'NotoSans-Bold.ttf')).toString('latin1'),
  };
  return files;
}
