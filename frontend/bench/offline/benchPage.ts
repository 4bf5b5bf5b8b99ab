// Builds a benchmark page module, serves it on loopback and runs the same measurement in WebKitGTK and
// Chromium one after the other; an engine that cannot run answers its error instead of a result.
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { MINIBROWSER, startChromium, startWebKitGtk, type EngineSession } from './engines';

const FRONTEND = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export interface BenchPage {
  entry: string;
  global: string;
  // Whether the page carries the shell edition's sign before any module runs.
  desktop: boolean;
}

export const ENGINES: readonly [key: string, name: string][] = [
  ['webkitgtk', 'WebKitGTK'],
  ['chromium', 'Chromium'],
];

async function bundle(page: BenchPage, dir: string): Promise<void> {
  const settings = JSON.parse(readFileSync(path.resolve(FRONTEND, '../build-settings.json'), 'utf8'));
  await build({
    configFile: false,
    logLevel: 'warn',
    resolve: { alias: { '@': path.join(FRONTEND, 'src') } },
    // A library build leaves process.env to its user; the React that shared session code brings reads it
    // when it loads, and no browser has it.
    define: { __LUMARO_BUILD_SETTINGS__: JSON.stringify(settings), 'process.env.NODE_ENV': JSON.stringify('production') },
    build: {
      outDir: dir,
      emptyOutDir: false,
      target: 'es2022',
      lib: { entry: page.entry, formats: ['es'], fileName: () => 'bench.js' },
    },
  });
  const sign = page.desktop ? '<script>window.__LUMARO_DESKTOP__ = true;</script>' : '';
  writeFileSync(path.join(dir, 'index.html'), `<!doctype html><title>bench</title>${sign}<script type="module" src="/bench.js"></script>`);
}

function serve(dir: string): Promise<{ url: string; close: () => void }> {
  const server = createServer((request, response) => {
    const file = path.join(dir, new URL(request.url ?? '/', 'http://x').pathname === '/bench.js' ? 'bench.js' : 'index.html');
    response.writeHead(200, { 'Content-Type': file.endsWith('.js') ? 'text/javascript' : 'text/html', 'Cache-Control': 'no-store' });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({ url: `http://127.0.0.1:${(server.address() as AddressInfo).port}/`, close: () => server.close() }),
    ),
  );
}

export async function measureInEngines<R>(
  page: BenchPage,
  measure: (session: EngineSession) => Promise<R>,
): Promise<Record<string, R | Error>> {
  const start: Record<string, (url: string) => Promise<EngineSession>> = {
    webkitgtk: (url) => startWebKitGtk(url, page.global),
    chromium: (url) => startChromium(url, page.global),
  };
  const dir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-bench-'));
  const results: Record<string, R | Error> = {};
  try {
    await bundle(page, dir);
    const server = await serve(dir);
    try {
      for (const [key] of ENGINES) {
        try {
          if (key === 'webkitgtk' && !existsSync(MINIBROWSER)) throw new Error(`MiniBrowser not found at ${MINIBROWSER}`);
          results[key] = await measure(await start[key](server.url));
        } catch (error) {
          results[key] = error as Error;
        }
      }
    } finally {
      server.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  return results;
}
