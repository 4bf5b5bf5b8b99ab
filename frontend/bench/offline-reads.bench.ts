// Device reads of a large offline copy (10,000 products, 100,000 sales): a page of 40 rows, a search and the
// 90-day summary, medians in WebKitGTK (MiniBrowser through WebKitWebDriver under Xvfb) and in Chromium,
// beside the cost of reading the copy from IndexedDB without the in-memory copy.
// Run: npx tsx frontend/bench/offline-reads.bench.ts   Goals in WebKitGTK: page ≤ 50 ms, 90-day summary ≤ 200 ms.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, readFileSync, createReadStream, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const FRONTEND = path.resolve(HERE, '..');
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const OPTIONS = { products: 10_000, sales: 100_000, runs: 15 };
const GOALS: Record<string, number> = { products_page_40_ms: 50, sales_page_40_90_days_ms: 50, summary_90_days_ms: 200 };
const SCRIPT_TIMEOUT_MS = 600_000;

async function bundle(dir: string): Promise<void> {
  const settings = JSON.parse(readFileSync(path.resolve(FRONTEND, '../build-settings.json'), 'utf8'));
  await build({
    configFile: false,
    logLevel: 'warn',
    resolve: { alias: { '@': path.join(FRONTEND, 'src') } },
    define: { __LUMARO_BUILD_SETTINGS__: JSON.stringify(settings) },
    build: {
      outDir: dir,
      emptyOutDir: false,
      target: 'es2022',
      lib: { entry: path.join(HERE, 'offline/readsPage.ts'), formats: ['es'], fileName: () => 'bench.js' },
    },
  });
  writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>bench</title><script type="module" src="/bench.js"></script>');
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

const RUN_IN_PAGE = `const done = arguments[arguments.length - 1];
  const wait = () => window.runOfflineReadsBench ? window.runOfflineReadsBench(arguments[0]).then(done, (e) => done({ error: String(e) })) : setTimeout(wait, 50);
  wait();`;

async function inChromium(url: string): Promise<Record<string, number>> {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => 'runOfflineReadsBench' in window);
    return await page.evaluate((options) => (window as any).runOfflineReadsBench(options), OPTIONS);
  } finally {
    await browser.close();
  }
}

function startXvfb(): Promise<{ display: string; process: ChildProcess }> {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    xvfb.stdio[3]!.once('data', (data: Buffer) => resolve({ display: `:${data.toString().trim()}`, process: xvfb }));
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
}

async function freePort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function inWebKitGtk(url: string): Promise<Record<string, number>> {
  const { display, process: xvfb } = await startXvfb();
  const home = mkdtempSync(path.join(os.tmpdir(), 'lumaro-bench-home-'));
  const port = await freePort();
  const env = {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  const driver = spawn('dbus-run-session', ['--', 'WebKitWebDriver', `--port=${port}`], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method: string, route: string, body?: unknown) => {
    const answer = await fetch(base + route, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await answer.json()) as { value: any };
    if (!answer.ok) throw new Error(`${route}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  try {
    for (let i = 0; ; i++) {
      try {
        await call('GET', '/status');
        break;
      } catch (error) {
        if (i > 100) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    const session = await call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } },
    });
    const id = session.sessionId as string;
    try {
      await call('POST', `/session/${id}/timeouts`, { script: SCRIPT_TIMEOUT_MS });
      await call('POST', `/session/${id}/url`, { url });
      const figures = await call('POST', `/session/${id}/execute/async`, { script: RUN_IN_PAGE, args: [OPTIONS] });
      if (figures?.error) throw new Error(figures.error);
      return figures;
    } finally {
      await call('DELETE', `/session/${id}`).catch(() => undefined);
    }
  } finally {
    driver.kill('SIGTERM');
    xvfb.kill('SIGTERM');
    rmSync(home, { recursive: true, force: true });
  }
}

async function main() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-bench-'));
  try {
    await bundle(dir);
    const server = await serve(dir);
    try {
      const results: Record<string, Record<string, number>> = {};
      if (existsSync(MINIBROWSER)) results.webkitgtk = await inWebKitGtk(server.url);
      results.chromium = await inChromium(server.url);
      console.log(`Offline copy: ${OPTIONS.products} products, ${OPTIONS.sales} sales over a year; medians of ${OPTIONS.runs} runs (ms)`);
      const engines = Object.keys(results);
      console.log(['measure'.padEnd(30), ...engines.map((e) => e.padStart(12)), 'goal'.padStart(8)].join(''));
      const order = Object.keys(results.chromium);
      for (const key of order) {
        const cells = engines.map((engine) => results[engine][key].toFixed(1).padStart(12));
        console.log([key.padEnd(30), ...cells, (GOALS[key] ? `≤ ${GOALS[key]}` : '').padStart(8)].join(''));
      }
      for (const engine of engines) {
        const figures = results[engine];
        // The timers of WebKit count whole milliseconds; a page under one counts as one.
        const ratio = figures.cold_page_40_ms / Math.max(1, figures.products_page_40_ms);
        console.log(`${engine}: a page read again from IndexedDB costs ${ratio.toFixed(0)}x the page from the in-memory copy`);
      }
    } finally {
      server.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

await main();
