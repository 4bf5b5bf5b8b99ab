import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

const settingsPath = process.env.LUMARO_BUILD_SETTINGS ?? fileURLToPath(new URL('../build-settings.json', import.meta.url));
const buildSettings = JSON.parse(readFileSync(settingsPath, 'utf8'));

export default defineConfig({
  plugins: [react(), tailwindcss()],
  define: {
    __LUMARO_BUILD_SETTINGS__: JSON.stringify(buildSettings),
  },
  server: { port: 5173, strictPort: true },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
  },
  test: {
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
    env: { TZ: 'Asia/Jakarta' },
  },
});
