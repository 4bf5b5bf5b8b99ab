// Builds the print test page of the window tests (its entry imports the web application's sources).
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));

export default defineConfig({
  root: here('.'),
  base: '/',
  logLevel: 'warn',
  resolve: { alias: { '@': here('../../../frontend/src') } },
  build: { emptyOutDir: true, target: 'es2022', modulePreload: false },
});
