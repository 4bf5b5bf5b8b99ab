// Cashier screen timings in Debian's Chromium against the local stand-in services with 10,000 products:
// typing a search until the catalogue shows the match, and pressing "Proses Pembayaran" until the success
// dialog shows. Each figure sits beside the bare API request of the same run (fetch from the page) and its
// budget. Uses the built frontend/dist (npm run build -w frontend) and the services of local-services/.
import { spawn } from 'node:child_process';
import { connect } from 'node:net';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const WEB = 'http://localhost:4321';
const API = 'http://localhost:4322';
const AUTH = 'https://localhost:4323/api/auth';
const PRODUCT_COUNT = 10_000;
const RUNS = 15;
const SEARCH_DEBOUNCE_MS = 250;
const BUDGET = { searchAfterDebounce: 100, checkout: 300 };
const USER = { email: 'bench@toko.test', password: 'rahasia-bench-123', name: 'Bench' };
const START_TIMEOUT_MS = 30_000;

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

function products() {
  return Array.from({ length: PRODUCT_COUNT }, (_, i) => ({
    name: `Produk ${String(i + 1).padStart(5, '0')}`,
    price: 1_000 + (i % 50) * 500,
    cogs: 800,
    stock: 1_000_000,
    description: i % 3 === 0 ? `Keterangan produk nomor ${i + 1}` : null,
    bundle_quantity: i % 10 === 0 ? 3 : null,
    bundle_price: i % 10 === 0 ? 900 : null,
  }));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const p95 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)];

// In the page: time from the next input event (or click on the named button) until `selector` matches.
function armTimer({ trigger, selector, label }) {
  return new Promise((resolve) => {
    let started = 0;
    const begin = (event) => {
      if (started) return;
      if (trigger === 'click' && !(event.target instanceof Element && event.target.closest('button')?.textContent?.includes(label))) return;
      started = performance.now();
    };
    document.addEventListener(trigger === 'click' ? 'click' : 'input', begin, true);
    const check = () => {
      if (!started || !document.querySelector(selector)) return false;
      observer.disconnect();
      document.removeEventListener(trigger === 'click' ? 'click' : 'input', begin, true);
      resolve(performance.now() - started);
      return true;
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, attributes: true });
  });
}

async function measureEdition(browser, edition) {
  const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1280, height: 900 } });
  if (edition === 'shell') await context.addInitScript(() => (window.__LUMARO_DESKTOP__ = true));
  const signIn = edition === 'shell' ? `${AUTH}/sign-in/email` : `${WEB}/auth/sign-in/email`;
  const answer = await context.request.post(signIn, { data: USER, headers: { Origin: WEB } });
  if (!answer.ok()) throw new Error(`sign-in failed: ${answer.status()}`);
  const page = await context.newPage();
  await page.goto(`${WEB}/kasir`);
  await page.getByRole('button', { name: 'Produk 00001', exact: true }).waitFor();
  const search = page.getByRole('searchbox', { name: 'Cari produk' });

  const searchTimes = [];
  const searchFetch = [];
  for (let run = 0; run < RUNS; run += 1) {
    const name = `Produk ${String(9_000 + run * 37).padStart(5, '0')}`;
    const timer = page.evaluate(armTimer, { trigger: 'input', selector: `button[aria-label="${name}"]`, label: '' });
    await search.fill(name);
    searchTimes.push((await timer) - SEARCH_DEBOUNCE_MS);
    await search.fill('');
    await page.getByRole('button', { name: 'Produk 00001', exact: true }).waitFor();
    searchFetch.push(
      await page.evaluate(
        async ({ url, edition: kind }) => {
          const started = performance.now();
          const response = await fetch(url, { credentials: kind === 'web' ? 'include' : 'omit', headers: { Accept: 'application/json' } });
          await response.text();
          return performance.now() - started;
        },
        {
          url: `${edition === 'web' ? `${WEB}/api` : API}/products/page?offset=0&limit=12&view=catalog&search=${encodeURIComponent(name)}`,
          edition,
        },
      ),
    );
  }

  const checkoutTimes = [];
  for (let run = 0; run < RUNS; run += 1) {
    for (const name of ['Produk 00001', 'Produk 00005', 'Produk 00011']) await page.getByRole('button', { name, exact: true }).click();
    const timer = page.evaluate(armTimer, { trigger: 'click', selector: '[role="dialog"] h2', label: 'Proses Pembayaran' });
    await page.getByRole('button', { name: 'Proses Pembayaran' }).click();
    checkoutTimes.push(await timer);
    await page.getByRole('button', { name: 'Transaksi Baru' }).click();
    await page.getByText('Keranjang kosong').waitFor();
  }
  await context.close();
  return { searchTimes, searchFetch, checkoutTimes };
}

const services = await startServices();
try {
  const seeded = await fetch(`${API}/__control/reset`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      fixture: { users: [USER], stores: [{ name: 'Toko Bench', members: [{ email: USER.email, role: 'admin' }], products: products() }] },
    }),
  });
  if (!seeded.ok) throw new Error(`seeding failed: ${seeded.status} ${await seeded.text()}`);
  const browser = await chromium.launch({
    executablePath: process.env.LUMARO_CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--ignore-certificate-errors',
    ],
  });
  console.log(
    `Cashier screen, ${PRODUCT_COUNT} products, headless Chromium with the shell flag for the shell edition; median (p95) of ${RUNS}`,
  );
  for (const edition of ['web', 'shell']) {
    let measured;
    try {
      measured = await measureEdition(browser, edition);
    } catch (error) {
      console.log(`${edition}: not measured (${error.message.split('\n')[0]})`);
      continue;
    }
    const { searchTimes, searchFetch, checkoutTimes } = measured;
    const search = median(searchTimes);
    const checkout = median(checkoutTimes);
    console.log(
      `${edition}: search after the ${SEARCH_DEBOUNCE_MS} ms debounce ${search.toFixed(0)} ms (${p95(searchTimes).toFixed(0)}), ` +
        `bare page request ${median(searchFetch).toFixed(0)} ms, ${(search / BUDGET.searchAfterDebounce).toFixed(2)} x budget ${BUDGET.searchAfterDebounce} ms`,
    );
    console.log(
      `${edition}: checkout to success dialog ${checkout.toFixed(0)} ms (${p95(checkoutTimes).toFixed(0)}), ` +
        `${(checkout / BUDGET.checkout).toFixed(2)} x budget ${BUDGET.checkout} ms`,
    );
  }
  await browser.close();
} finally {
  process.kill(-services.pid, 'SIGTERM');
}
