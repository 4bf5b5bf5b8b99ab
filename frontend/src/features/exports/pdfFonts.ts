// Fetches the report fonts a PDF needs: Noto Sans regular and bold always, a fallback only when the
// report's text has a character that it is the first to draw. Which font covers what is known from
// the build, so a large font (Chinese, emoji) is fetched only for a report that shows such characters.
import { fallbacks, main } from 'virtual:pdf-fonts';
import type { PdfFontFiles } from './pdfFaces';
import { neededFallbacks } from './pdfFontChoice';

export const PDF_FONT_MISSING_TEXT = 'Huruf PDF belum dapat dimuat. Silakan coba lagi.';

// Large chunks overflow the argument list of String.fromCharCode.
const CHUNK = 0x8000;

export function binaryText(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let start = 0; start < bytes.length; start += CHUNK) {
    parts.push(String.fromCharCode(...bytes.subarray(start, start + CHUNK)));
  }
  return parts.join('');
}

async function fontFile(url: string): Promise<string> {
  let response: Response;
  try {
    response = await fetch(url);
  } catch {
    throw new Error(PDF_FONT_MISSING_TEXT);
  }
  if (!response.ok) throw new Error(PDF_FONT_MISSING_TEXT);
  return binaryText(new Uint8Array(await response.arrayBuffer()));
}

// One fetch per font in a page or worker; a failed one is tried again by the next export.
const loaded = new Map<string, Promise<string>>();

function cachedFile(url: string): Promise<string> {
  let file = loaded.get(url);
  if (!file) {
    file = fontFile(url);
    loaded.set(url, file);
    file.catch(() => loaded.delete(url));
  }
  return file;
}

/** The fonts that draw these characters, fetched (once) as they are first needed. */
export async function loadPdfFonts(codePoints: Iterable<number>): Promise<PdfFontFiles> {
  const chosen = neededFallbacks(
    codePoints,
    main.coverage,
    fallbacks.map((font) => font.coverage),
  ).map((index) => fallbacks[index]);
  const [regular, bold, ...files] = await Promise.all([main.regular, main.bold, ...chosen.map((font) => font.url)].map(cachedFile));
  return { regular, bold, fallbacks: chosen.map((font, index) => ({ name: font.name, data: files[index] })) };
}
