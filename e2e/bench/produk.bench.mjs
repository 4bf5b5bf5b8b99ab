// Products page timings in Debian's Chromium (web edition; the shell edition runs the same list code with a
// bearer header) against the local stand-in services, at 10,000 and 100,000 products: first load of /produk until the first rows are painted, a page-number click until the next
// page's rows are painted, and a page-size change until the new number of rows is painted; each as median
// and p95 beside its budget. Also the JS heap and DOM size before and after 50 page changes, and the
// stand-in's own page request (from this process, no browser). Uses the built frontend/dist
// (npm run build -w frontend) and the services of local-services/.
//   node e2e/bench/produk.bench.mjs [--runs N]
import { spawn } from 'node:child_process';
import { connect } from 'node:net';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { launchChromium } from './chromium.mjs';
import { budgetRow, unmeasuredRow } from './benchRow.mjs';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const WEB = 'http://localhost:4321';
const API = 'http://localhost:4322';
const SIZES = [10_000, 100_000];
const PAGE_SIZES = [20, 40, 60, 80, 100];
// Each size differs from the one before it, starting from the default 20.
const SIZE_SEQUENCE = [100, 40, 80, 20, 60];
const PAGE_CHANGES_FOR_MEMORY = 50;
const BUDGET_MS = { pageChange: 100, standInPage: 30 };
const USER = { email: 'bench-produk@toko.test', password: 'rahasia-bench-123', name: 'Bench' };
const START_TIMEOUT_MS = 30_000;
const ROWS = 'table[aria-label="Daftar produk"] tbody tr';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '20' } } });
const RUNS = Number(values.runs);

const portOpen = (port) =>
  new Promise((resolve) => {
    const socket = connect({ port, host: '127.0.0.1' });
    socket.once('connect', () => (socket.destroy(), resolve(true)));
    socket.once('error', () => resolve(false));
  });

async function startServices() {
  for (const port of [4321, 4322, 4323]) if (await portOpen(port)) throw new Error(`port ${port} is in use`);
  const child = spawn('npm', ['start', '-w', 'local-services', '--', '--test-control', '--database', ':memory:'], {
    cwd: ROOT,
    stdio: ['ignore', 'ignore', 'inherit'],
    detached: true,
  });
  const deadline = Date.now() + START_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if ((await Promise.all([4321, 4322, 4323].map(portOpen))).every(Boolean)) return child;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  process.kill(-child.pid, 'SIGTERM');
  throw new Error('the stand-in services did not start');
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const p95 = (values) => sorted(values)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)];
const productName = (n) => `Produk ${String(n).padStart(6, '0')}`;

// In the page: time from the next click (on a button, or an option, whose text is `label`) until the
// table's rows satisfy the check, taken in the animation frame that paints them; and the part of it after
// the page's answer arrived (rendering alone).
function armTimer({ label, rows, firstName, count }) {
  return new Promise((resolve) => {
    let started = 0;
    const begin = (event) => {
      const target = event.target instanceof Element ? event.target.closest('button, [role="option"]') : null;
      if (!started && target && target.textContent.trim() === label) started = performance.now();
    };
    document.addEventListener('pointerup', begin, true);
    document.addEventListener('click', begin, true);
    const ready = () => {
      const found = document.querySelectorAll(rows);
      return found.length === count && found[0].textContent.includes(firstName);
    };
    const check = () => {
      if (!started || !ready()) return;
      observer.disconnect();
      document.removeEventListener('pointerup', begin, true);
      document.removeEventListener('click', begin, true);
      requestAnimationFrame(() => {
        const painted = performance.now();
        const answer = performance
          .getEntriesByType('resource')
          .filter((entry) => entry.name.includes('/products/page?') && entry.startTime >= started)
          .at(-1);
        resolve({ ms: painted - started, afterAnswerMs: answer ? painted - answer.responseEnd : Number.NaN });
      });
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  });
}

// From navigation start until the first rows are painted, recorded by a script that runs before the page.
function recordFirstRows(rows) {
  new MutationObserver((_, observer) => {
    if (!document.querySelector(rows)) return;
    observer.disconnect();
    requestAnimationFrame(() => (window.__firstRowsMs = performance.now()));
  }).observe(document, { childList: true, subtree: true });
}

async function heapAndNodes(client) {
  await client.send('HeapProfiler.collectGarbage');
  const { usedSize } = await client.send('Runtime.getHeapUsage');
  const { metrics } = await client.send('Performance.getMetrics');
  const metric = (name) => metrics.find((entry) => entry.name === name)?.value ?? 0;
  return { heapMb: usedSize / 1_048_576, nodes: metric('Nodes'), listeners: metric('JSEventListeners') };
}

async function measurePage(browser) {
  const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1280, height: 900 } });
  await context.addInitScript(recordFirstRows, ROWS);
  const answer = await context.request.post(`${WEB}/auth/sign-in/email`, { data: USER, headers: { Origin: WEB } });
  if (!answer.ok()) throw new Error(`sign-in failed: ${answer.status()}`);
  const page = await context.newPage();

  const firstLoad = [];
  for (let run = 0; run < Math.min(RUNS, 10); run += 1) {
    await page.goto(`${WEB}/produk`);
    await page.waitForFunction(() => window.__firstRowsMs !== undefined, null, { timeout: 30_000 });
    firstLoad.push(await page.evaluate(() => window.__firstRowsMs));
  }

  const pageClick = [];
  for (let run = 0; run < RUNS; run += 1) {
    const target = run + 2;
    const timer = page.evaluate(armTimer, { label: String(target), rows: ROWS, firstName: productName((target - 1) * 20 + 1), count: 20 });
    await page.getByRole('button', { name: String(target), exact: true }).click();
    pageClick.push({ size: 20, ...(await timer) });
  }

  const pageSize = [];
  for (let run = 0; run < RUNS; run += 1) {
    const chosen = SIZE_SEQUENCE[run % SIZE_SEQUENCE.length];
    await page.getByRole('button', { name: /Data per halaman/ }).click();
    const timer = page.evaluate(armTimer, { label: String(chosen), rows: ROWS, firstName: productName(1), count: chosen });
    await page.getByRole('option', { name: String(chosen), exact: true }).click();
    pageSize.push({ size: chosen, ...(await timer) });
  }

  const bareFetch = [];
  for (let run = 0; run < RUNS; run += 1) {
    bareFetch.push(
      await page.evaluate(async (offset) => {
        const started = performance.now();
        const answer = await fetch(`/api/products/page?offset=${offset}&limit=20`, { headers: { Accept: 'application/json' } });
        await answer.json();
        return performance.now() - started;
      }, run * 20),
    );
  }

  // Memory across page changes at 100 rows a page.
  await page.getByRole('button', { name: /Data per halaman/ }).click();
  await page.getByRole('option', { name: '100', exact: true }).click();
  await page.locator(`${ROWS}:nth-child(100)`).waitFor();
  const client = await context.newCDPSession(page);
  await client.send('Performance.enable');
  const before = await heapAndNodes(client);
  for (let change = 0; change < PAGE_CHANGES_FOR_MEMORY; change += 1) {
    const forward = change % 10 < 5;
    await page.getByRole('button', { name: forward ? 'Halaman berikutnya' : 'Halaman sebelumnya' }).click();
    await page.waitForFunction((rows) => document.querySelectorAll(rows).length === 100, ROWS);
  }
  const after = await heapAndNodes(client);
  await context.close();
  return { firstLoad, pageClick, pageSize, bareFetch, before, after };
}

// The stand-in's /products/page from this process: the page query's own time plus loopback HTTP.
async function measureStandIn(token, storeId, total) {
  const headers = { Authorization: `Bearer ${token}`, 'X-Lumaro-Organization': storeId, Accept: 'application/json' };
  const times = [];
  for (let run = 0; run < RUNS * 3; run += 1) {
    const limit = PAGE_SIZES[run % PAGE_SIZES.length];
    const offset = Math.floor(((run * 7919) % total) / limit) * limit;
    const started = performance.now();
    const answer = await fetch(`${API}/products/page?offset=${offset}&limit=${limit}`, { headers });
    await answer.json();
    times.push(performance.now() - started);
  }
  return times;
}

const line = (label, values, budget) =>
  `  ${label}: median ${median(values).toFixed(1)} ms, p95 ${p95(values).toFixed(1)} ms` +
  (budget ? `, p95 ${(p95(values) / budget).toFixed(2)} x budget ${budget} ms` : '');

const services = await startServices();
try {
  const browser = await launchChromium();
  console.log(
    `Products page, web edition in headless Chromium, ${RUNS} runs a figure (first load: ${Math.min(RUNS, 10)}); ` +
      `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`,
  );
  for (const total of SIZES) {
    const seeded = await fetch(`${API}/__control/reset`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        fixture: {
          users: [USER],
          stores: [{ name: 'Toko Bench', members: [{ email: USER.email, role: 'admin' }], generated_products: total }],
        },
      }),
    });
    if (!seeded.ok) throw new Error(`seeding failed: ${seeded.status} ${await seeded.text()}`);
    const shop = (await seeded.json()).seeded;
    console.log(`${total.toLocaleString('en')} products`);
    const standIn = await measureStandIn(shop.users[0].token, shop.stores[0].id, total);
    console.log(line('stand-in GET /products/page (20 to 100 rows, offsets across the list)', standIn, BUDGET_MS.standInPage));
    budgetRow(`products ${total}: stand-in GET /products/page, p95`, p95(standIn), BUDGET_MS.standInPage);
    let measured;
    try {
      measured = await measurePage(browser, total);
    } catch (error) {
      console.log(`  not measured (${error.message.split('\n')[0]})`);
      unmeasuredRow(`products ${total}: page changes`, error.message.split('\n')[0]);
      continue;
    }
    const { firstLoad, pageClick, pageSize, bareFetch, before, after } = measured;
    const timings = (label, entries) => {
      budgetRow(`products ${total}: ${label}, p95`, p95(entries.map((entry) => entry.ms)), BUDGET_MS.pageChange);
      console.log(
        line(
          label,
          entries.map((entry) => entry.ms),
          BUDGET_MS.pageChange,
        ),
      );
      console.log(
        line(
          `  of which after the answer arrived`,
          entries.map((entry) => entry.afterAnswerMs),
        ),
      );
    };
    console.log(line('first load to rows painted', firstLoad));
    console.log(line('bare GET /products/page from the page (20 rows)', bareFetch));
    timings('page-number click to 20 rows painted', pageClick);
    timings('page-size change to rows painted (20 to 100 rows)', pageSize);
    timings(
      'page-size change to 100 rows painted',
      pageSize.filter((entry) => entry.size === 100),
    );
    console.log(
      `  after ${PAGE_CHANGES_FOR_MEMORY} page changes of 100 rows: heap ${before.heapMb.toFixed(1)} -> ${after.heapMb.toFixed(1)} MB ` +
        `(${(after.heapMb / before.heapMb).toFixed(2)} x), DOM nodes ${before.nodes} -> ${after.nodes}, listeners ${before.listeners} -> ${after.listeners}`,
    );
  }
  await browser.close();
} finally {
  process.kill(-services.pid, 'SIGTERM');
}
