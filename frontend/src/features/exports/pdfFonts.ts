// The Unicode fonts of every PDF report, Noto Sans regular and bold (SIL Open Font License 1.1, its text
// beside the files in the build): fetched only when a report is made, so no page pays for them before.
/// <reference types="vite/client" />
import boldUrl from '@pdf-fonts/NotoSans-Bold.ttf?url';
import regularUrl from '@pdf-fonts/NotoSans-Regular.ttf?url';

/** The font files as jsPDF's file store takes them: one character per byte. */
export interface PdfFontFiles {
  regular: string;
  bold: string;
}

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

let loading: Promise<PdfFontFiles> | null = null;

export function loadPdfFonts(): Promise<PdfFontFiles> {
  // One fetch per page or worker; a failed one is tried again by the next export.
  loading ??= Promise.all([fontFile(regularUrl), fontFile(boldUrl)]).then(
    ([regular, bold]) => ({ regular, bold }),
    (error: unknown) => {
      loading = null;
      throw error;
    },
  );
  return loading;
}
