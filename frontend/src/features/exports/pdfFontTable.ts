// The fonts of the PDF reports, each from a Debian package that scripts/setup.sh installs and the web
// build copies beside its licence text. The fallbacks are tried in this order for a character the main
// font lacks; the small ones come first, so the large ones are fetched only for what nothing else draws.

export interface PdfFontEntry {
  /** The font's name in the report and in the build's asset file names. */
  name: string;
  path: string;
  /** The copyright and licence text of the package the file comes from, and its name in the build. */
  licence: string;
  licenceFile: string;
}

const NOTO = '/usr/share/fonts/truetype/noto';
// SIL Open Font License 1.1
const NOTO_LICENCE = { licence: '/usr/share/doc/fonts-noto-core/copyright', licenceFile: 'NotoSans-LICENSE.txt' };

export const PDF_MAIN_FONTS = {
  regular: { name: 'NotoSans-Regular', path: `${NOTO}/NotoSans-Regular.ttf`, ...NOTO_LICENCE },
  bold: { name: 'NotoSans-Bold', path: `${NOTO}/NotoSans-Bold.ttf`, ...NOTO_LICENCE },
} as const satisfies Record<string, PdfFontEntry>;

export const PDF_FALLBACK_FONTS: readonly PdfFontEntry[] = [
  // Mathematical signs such as "≥" and arrows.
  { name: 'NotoSansMath-Regular', path: `${NOTO}/NotoSansMath-Regular.ttf`, ...NOTO_LICENCE },
  { name: 'NotoSansSymbols-Regular', path: `${NOTO}/NotoSansSymbols-Regular.ttf`, ...NOTO_LICENCE },
  // Dingbats and the older emoji such as "☕", in outline.
  { name: 'NotoSansSymbols2-Regular', path: `${NOTO}/NotoSansSymbols2-Regular.ttf`, ...NOTO_LICENCE },
  // Monochrome emoji up to Unicode 9 (fonts-symbola: free for any use).
  {
    name: 'Symbola',
    path: '/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf',
    licence: '/usr/share/doc/fonts-symbola/copyright',
    licenceFile: 'Symbola-LICENSE.txt',
  },
  // Chinese, Japanese and Korean (fonts-droid-fallback: Apache License 2.0).
  {
    name: 'DroidSansFallbackFull',
    path: '/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf',
    licence: '/usr/share/doc/fonts-droid-fallback/copyright',
    licenceFile: 'DroidSansFallback-LICENSE.txt',
  },
];
