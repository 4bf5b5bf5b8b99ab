// A bench page of e2e/bench built with vite (the app's own modules under `@`) and served on the loopback, for
// the benchmarks that time the page's code in Chromium alone.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const TYPES = { '.html': 'text/html', '.js': 'text/javascript' };
// The PDF writer's fonts, where the app's own build finds them (Debian's fonts-noto-core).
const PDF_FONTS_DIR = process.env.LUMARO_PDF_FONTS_DIR ?? '/usr/share/fonts/truetype/noto';

// `folder` holds the page's index.html; `extra` answers paths of its own (body) before the built files.
export async function serveBuiltPage(folder, tempPrefix, extra = {}) {
  const out = mkdtempSync(join(tmpdir(), tempPrefix));
  await build({
    root: fileURLToPath(new URL(`./${folder}/`, import.meta.url)),
    configFile: false,
    logLevel: 'error',
    resolve: { alias: { '@': join(ROOT, 'frontend/src'), '@pdf-fonts': PDF_FONTS_DIR } },
    build: { outDir: out, emptyOutDir: true, target: 'es2022' },
  });
  const server = createServer((request, response) => {
    if (Object.hasOwn(extra, request.url)) return response.writeHead(200).end(extra[request.url]);
    const path = join(out, request.url === '/' ? 'index.html' : decodeURIComponent(request.url.split('?')[0]));
    let body;
    try {
      body = readFileSync(path);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(path)] ?? 'application/octet-stream' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => {
      server.close();
      rmSync(out, { recursive: true, force: true });
    },
  };
}
