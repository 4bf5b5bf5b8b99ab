import { readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import { codePointRanges, glyphMap } from './src/features/exports/pdfCmap';
import { PDF_FALLBACK_FONTS, PDF_MAIN_FONTS } from './src/features/exports/pdfFontTable';

const settingsPath = process.env.LUMARO_BUILD_SETTINGS ?? fileURLToPath(new URL('../build-settings.json', import.meta.url));
const buildSettings = JSON.parse(readFileSync(settingsPath, 'utf8'));

// The first zone is the one every test runs in.
const TEST_TIME_ZONES = ['Asia/Jakarta', 'Pacific/Kiritimati', 'America/New_York'];

// The PDF reports' fonts come from Debian's font packages (scripts/setup.sh installs them): the files are
// copied into the build as assets, each package's copyright and licence text beside them, and the module
// `virtual:pdf-fonts` tells each file's address and the characters it covers, read from its cmap here.
const PDF_FONTS_MODULE = 'virtual:pdf-fonts';
const PDF_FONTS = [PDF_MAIN_FONTS.regular, PDF_MAIN_FONTS.bold, ...PDF_FALLBACK_FONTS];

const coverageOf = (path: string) => codePointRanges(glyphMap(readFileSync(path).toString('latin1')));

function pdfFontsModule(): string {
  const imports = PDF_FONTS.map((font, index) => `import font${index} from ${JSON.stringify(`${font.path}?url`)};`);
  const fallbacks = PDF_FALLBACK_FONTS.map(
    (font, index) => `{ name: ${JSON.stringify(font.name)}, url: font${index + 2}, coverage: ${JSON.stringify(coverageOf(font.path))} }`,
  );
  return [
    ...imports,
    `export const main = { regular: font0, bold: font1, coverage: ${JSON.stringify(coverageOf(PDF_MAIN_FONTS.regular.path))} };`,
    `export const fallbacks = [${fallbacks.join(', ')}];`,
  ].join('\n');
}

// The module is read by the export worker's build too, which has its own plugins.
function pdfFontsModulePlugin(): Plugin {
  return {
    name: 'lumaro-pdf-fonts',
    resolveId: (id) => (id === PDF_FONTS_MODULE ? `\0${PDF_FONTS_MODULE}` : null),
    load: (id) => (id === `\0${PDF_FONTS_MODULE}` ? pdfFontsModule() : null),
  };
}

function pdfFontsLicences(): Plugin {
  return {
    name: 'lumaro-pdf-fonts-licences',
    apply: 'build',
    generateBundle() {
      const licences = new Map(PDF_FONTS.map((font) => [font.licenceFile, font.licence]));
      for (const [fileName, path] of licences) {
        this.emitFile({ type: 'asset', fileName: `assets/${fileName}`, source: readFileSync(path, 'utf8') });
      }
    },
  };
}

const FONT_FAMILIES = 'family=Manrope:wght@400..800&family=JetBrains+Mono:wght@300..800&display=swap';

// Early connections and the style sheet of the web-font service; none when its address is empty.
function webFonts(fontsBase: string): Plugin {
  const base = fontsBase.replace(/\/+$/, '');
  const links = base
    ? [
        `<link rel="preconnect" href="${base}" />`,
        `<link rel="preconnect" href="${base}" crossorigin />`,
        `<link rel="stylesheet" href="${base}/css2?${FONT_FAMILIES}" />`,
      ].join('\n    ')
    : '';
  return {
    name: 'lumaro-web-fonts',
    transformIndexHtml: (html) => html.replace('<!-- web-fonts -->', links),
  };
}

export default defineConfig({
  plugins: [react(), tailwindcss(), webFonts(buildSettings.fontsBase ?? ''), pdfFontsModulePlugin(), pdfFontsLicences()],
  worker: { plugins: () => [pdfFontsModulePlugin()] },
  resolve: {
    alias: { '@': fileURLToPath(new URL('./src', import.meta.url)) },
  },
  define: {
    __LUMARO_BUILD_SETTINGS__: JSON.stringify(buildSettings),
  },
  server: { port: 5173, strictPort: true, fs: { allow: ['..', ...PDF_FONTS.map((font) => dirname(font.path))] } },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
  },
  test: {
    environment: 'node',
    setupFiles: ['src/testSetup.ts'],
    testTimeout: 30000,
    // Every test runs in Asia/Jakarta; tests named *.zoned.test.* run again in the other zones.
    projects: TEST_TIME_ZONES.map((zone, index) => ({
      extends: true,
      test: {
        name: zone,
        include: [index === 0 ? 'src/**/*.test.{ts,tsx}' : 'src/**/*.zoned.test.{ts,tsx}'],
        env: { TZ: zone },
      },
    })),
  },
});
