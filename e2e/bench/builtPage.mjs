// A bench page of e2e/bench built with vite (the app's own modules under `@`) and served on the loopback, for
// the benchmarks that time the page's code in Chromium alone.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build, loadConfigFromFile } from 'vite';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const TYPES = { '.html': 'text/html', '.js': 'text/javascript' };

// `folder` holds the page's index.html; `extra` answers paths of its own (body) before the built files.
export async function serveBuiltPage(folder, tempPrefix, extra = {}) {
  const out = mkdtempSync(join(tmpdir(), tempPrefix));
  // The report fonts' module comes from the application's own build plugins, in the page and its worker.
  const app = await loadConfigFromFile({ command: 'build', mode: 'production' }, join(ROOT, 'frontend/vite.config.ts'));
  const fontPlugins = () => app.config.plugins.flat().filter((plugin) => plugin?.name?.startsWith('lumaro-pdf-fonts'));
  await build({
    root: fileURLToPath(new URL(`./${folder}/`, import.meta.url)),
    configFile: false,
    logLevel: 'error',
    resolve: { alias: { '@': join(ROOT, 'frontend/src') } },
    plugins: fontPlugins(),
    worker: { plugins: fontPlugins },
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
