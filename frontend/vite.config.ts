import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

const settingsPath = process.env.LUMARO_BUILD_SETTINGS ?? fileURLToPath(new URL('../build-settings.json', import.meta.url));
const buildSettings = JSON.parse(readFileSync(settingsPath, 'utf8'));

// The first zone is the one every test runs in.
const TEST_TIME_ZONES = ['Asia/Jakarta', 'Pacific/Kiritimati', 'America/New_York'];

// The PDF reports' fonts come from Debian's fonts-noto-core (scripts/setup.sh installs it); the files are
// copied into the build as assets, with the package's copyright and licence text beside them.
const PDF_FONTS_DIR = process.env.LUMARO_PDF_FONTS_DIR ?? '/usr/share/fonts/truetype/noto';
const PDF_FONTS_LICENCE = process.env.LUMARO_PDF_FONTS_LICENCE ?? '/usr/share/doc/fonts-noto-core/copyright';

function pdfFontsLicence(): Plugin {
  return {
    name: 'lumaro-pdf-fonts-licence',
    apply: 'build',
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'assets/NotoSans-LICENSE.txt', source: readFileSync(PDF_FONTS_LICENCE, 'utf8') });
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
  plugins: [react(), tailwindcss(), webFonts(buildSettings.fontsBase ?? ''), pdfFontsLicence()],
  resolve: {
    alias: { '@': fileURLToPath(new URL('./src', import.meta.url)), '@pdf-fonts': PDF_FONTS_DIR },
  },
  define: {
    __LUMARO_BUILD_SETTINGS__: JSON.stringify(buildSettings),
  },
  server: { port: 5173, strictPort: true, fs: { allow: ['..', PDF_FONTS_DIR] } },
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
