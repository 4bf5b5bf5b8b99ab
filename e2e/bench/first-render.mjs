// Time to the first render of /login in Debian's Chromium, web and shell edition, against a
// baseline page of the same host that runs no script. Uses the built frontend/dist.
import { chromium } from 'playwright-core';
import { benchRow } from './benchRow.mjs';
import { createServer } from 'node:http';
import { readFileSync, existsSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tsImport } from 'tsx/esm/api';

const DIST = fileURLToPath(new URL('../../frontend/dist/', import.meta.url));
const RUNS = 15;
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };
const BASELINE = '<!doctype html><html><body><h1>Masuk</h1><input type="email" placeholder="Alamat email"></body></html>';
// The sign-in form of either edition (their headings differ): its e-mail field.
const SIGN_IN_FIELD = 'input[type="email"]';
// The shell edition needs the shell's script interface (it reads its credentials through it): the stand-in
// of the Chromium suites, which answers in the page's own process, as the shell answers on its main loop.
const { ShellStandIn } = await tsImport('../support/shellStandIn.ts', import.meta.url);

const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://h').pathname;
  if (path === '/baseline') return response.writeHead(200, { 'Content-Type': 'text/html' }).end(BASELINE);
  if (path.endsWith('/get-session')) return response.writeHead(200, { 'Content-Type': 'application/json' }).end('null');
  const file = normalize(join(DIST, path));
  const target = file.startsWith(DIST) && existsSync(file) && !file.endsWith('/') && extname(file) ? file : join(DIST, 'index.html');
  response.writeHead(200, { 'Content-Type': TYPES[extname(target)] ?? 'application/octet-stream' }).end(readFileSync(target));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});

async function measure(path, shell) {
  const times = [];
  for (let run = 0; run < RUNS; run += 1) {
    const context = await browser.newContext();
    // The shell edition reads its session from the configured sign-in address: answer it here.
    await context.route(/\/get-session/, (route) =>
      route.fulfill({
        status: 200,
        contentType: 'application/json',
        headers: { 'Access-Control-Allow-Origin': origin, 'Access-Control-Allow-Credentials': 'true' },
        body: 'null',
      }),
    );
    if (shell) await new ShellStandIn().install(context);
    const page = await context.newPage();
    const started = performance.now();
    await page.goto(origin + path, { waitUntil: 'commit' });
    await page.locator(SIGN_IN_FIELD).waitFor();
    times.push(performance.now() - started);
    await context.close();
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

const baseline = await measure('/baseline', false);
const web = await measure('/login', false);
const shell = await measure('/login', true);
await browser.close();
server.close();

console.log(`baseline page: ${baseline.toFixed(0)} ms (median of ${RUNS})`);
console.log(`/login web edition: ${web.toFixed(0)} ms, ${(web / baseline).toFixed(2)} x baseline`);
console.log(`/login shell edition: ${shell.toFixed(0)} ms, ${(shell / baseline).toFixed(2)} x baseline`);
for (const [edition, ms] of [
  ['web', web],
  ['shell', shell],
]) {
  const figure = `first render of /login in Chromium, ${edition} edition`;
  benchRow({
    figure,
    value: `${ms.toFixed(0)} ms`,
    reference: `${baseline.toFixed(0)} ms script-free page`,
    ratio: ms / baseline,
    goal: '',
    met: null,
  });
}
