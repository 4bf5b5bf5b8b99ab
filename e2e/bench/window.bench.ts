// The desktop edition's timings in its real WebKitGTK window (the test build's executable driven
// through WebKitWebDriver), printed beside the Chromium figures of kasir.bench.mjs and
// first-render.mjs measured in the same run:
//   - process start to the first paint of the sign-in page, each start on fresh folders;
//   - the cashier's search result after the debounce, and checkout to the success dialog, with
//     10,000 products in the stand-in services.
// Needs build-test/lumaro (scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON). Run from the
// repository root:  npx tsx e2e/bench/window.bench.ts
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { API_URL, startServices } from '../support/services';
import { DesktopApp } from '../window/support/desktopApp';
import { DesktopSession } from '../window/support/desktopSession';
import { signIn, type ShopAccount } from '../window/support/fixtures';

const PRODUCT_COUNT = 10_000;
const START_RUNS = 7;
const RUNS = 15;
const SEARCH_DEBOUNCE_MS = 250;
const BUDGET = { searchAfterDebounce: 100, checkout: 300 };
const USER = { email: 'bench-window@toko.test', password: 'rahasia-bench-123', name: 'Bench' };
const POLL_MS = 10;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const p95 = (values: number[]) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)]!;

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

async function withDesktop<T>(body: (app: DesktopApp, session: DesktopSession) => Promise<T>): Promise<T> {
  const logs = mkdtempSync(join(tmpdir(), 'lumaro-bench-logs-'));
  const session = await DesktopSession.start(logs);
  let app: DesktopApp | null = null;
  try {
    app = await DesktopApp.start(session, {});
    return await body(app, session);
  } finally {
    await app?.stop();
    await session.stop();
    rmSync(logs, { recursive: true, force: true });
  }
}

// In the page, after the driver has its session: the moment (epoch ms) the sign-in form has been
// painted, by a frame after it first appears; null when it was already there, so unseen.
const WATCH_SIGN_IN = `
  const shown = () => document.body && document.body.innerText.includes('Selamat datang kembali');
  if (shown()) return null;
  window.__signInPaint = 0;
  const done = () => requestAnimationFrame(() => requestAnimationFrame(() => {
    window.__signInPaint = performance.timeOrigin + performance.now();
  }));
  const observer = new MutationObserver(() => { if (shown()) { observer.disconnect(); done(); } });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
  return 0;`;

async function startToSignIn(): Promise<number | null> {
  return withDesktop(async (app) => {
    const watching = await app.run<number | null>(WATCH_SIGN_IN);
    if (watching === null) return null;
    const painted = await app.until<number>('window.__signInPaint', 'the sign-in page', 60_000);
    return painted - app.sessionRequestedAt;
  });
}

// In the page: time from the last input event (or a click on the named button) until `selector`
// matches, kept in window.__benchTime; the driver's own commands cannot wait while it types.
const ARM_TIMER = `
  const [trigger, selector, label] = arguments;
  window.__benchTime = null;
  let started = 0;
  const begin = (event) => {
    if (trigger === 'click') {
      if (started || !(event.target instanceof Element && event.target.closest('button')?.textContent?.includes(label))) return;
    }
    started = performance.now();
  };
  const kind = trigger === 'click' ? 'click' : 'input';
  document.addEventListener(kind, begin, true);
  const observer = new MutationObserver(() => {
    if (!started || !document.querySelector(selector)) return;
    observer.disconnect();
    document.removeEventListener(kind, begin, true);
    window.__benchTime = performance.now() - started;
  });
  observer.observe(document.body, { childList: true, subtree: true, attributes: true });`;

// One input event with the whole text, as a paste would give (typing key by key would start the
// debounce anew on each key).
const SET_SEARCH = `
  const field = document.querySelector('input[aria-label="Cari produk"], [aria-label="Cari produk"] input');
  field.focus();
  field.select();
  document.execCommand('insertText', false, arguments[0]);`;

async function benchTime(app: DesktopApp): Promise<number> {
  for (;;) {
    const time = await app.run<number | null>('return window.__benchTime');
    if (time !== null) return time;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

async function cashier(account: ShopAccount) {
  return withDesktop(async (app) => {
    await signIn(app, account);
    await app.open('/kasir');
    await app.button('Produk 00001');
    const searchTimes: number[] = [];
    for (let run = 0; run < RUNS; run += 1) {
      const name = `Produk ${String(9_000 + run * 37).padStart(5, '0')}`;
      await app.run(ARM_TIMER, 'input', `button[aria-label="${name}"]`, '');
      await app.run(SET_SEARCH, name);
      searchTimes.push((await benchTime(app)) - SEARCH_DEBOUNCE_MS);
      await app.run(SET_SEARCH, '');
      await app.button('Produk 00001');
    }
    const checkoutTimes: number[] = [];
    for (let run = 0; run < RUNS; run += 1) {
      for (const name of ['Produk 00001', 'Produk 00005', 'Produk 00011']) await app.click(name);
      await app.run(ARM_TIMER, 'click', '[role="dialog"] h2', 'Proses Pembayaran');
      await app.click('Proses Pembayaran');
      checkoutTimes.push(await benchTime(app));
      await app.click('Transaksi Baru');
      await app.waitForText('Keranjang kosong');
    }
    return { searchTimes, checkoutTimes };
  });
}

function chromium(script: string): string {
  const path = fileURLToPath(new URL(script, import.meta.url));
  const run = spawnSync('node', [path], { encoding: 'utf8' });
  return (run.stdout + (run.status === 0 ? '' : `(exit ${run.status}) ${run.stderr.trim().split('\n').at(-1)}`)).trim();
}

const services = await startServices(['--database', ':memory:']);
let figures: string[] = [];
try {
  const seeded = await fetch(`${API_URL}/__control/reset`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      fixture: { users: [USER], stores: [{ name: 'Toko Bench', members: [{ email: USER.email, role: 'admin' }], products: products() }] },
    }),
  });
  if (!seeded.ok) throw new Error(`seeding failed: ${seeded.status} ${await seeded.text()}`);
  const { seeded: shop } = (await seeded.json()) as { seeded: { users: { token: string }[]; stores: { id: string }[] } };
  const account: ShopAccount = {
    ...USER,
    token: shop.users[0]!.token,
    storeId: shop.stores[0]!.id,
    storeName: 'Toko Bench',
    role: 'admin',
  };

  const starts: number[] = [];
  let unseen = 0;
  for (let run = 0; run < START_RUNS; run += 1) {
    const time = await startToSignIn();
    if (time === null) unseen += 1;
    else starts.push(time);
  }
  const { searchTimes, checkoutTimes } = await cashier(account);
  const search = median(searchTimes);
  const checkout = median(checkoutTimes);
  figures = [
    `WebKitGTK window (test build, WebKitWebDriver), median (p95)`,
    starts.length
      ? `window: start to the sign-in page's first paint ${median(starts).toFixed(0)} ms (${p95(starts).toFixed(0)}), ` +
        `${starts.length} starts${unseen ? ` (${unseen} painted before the driver could watch)` : ''}`
      : `window: start to the sign-in page's first paint not seen (painted before the driver could watch)`,
    `window: search after the ${SEARCH_DEBOUNCE_MS} ms debounce ${search.toFixed(0)} ms (${p95(searchTimes).toFixed(0)}), ` +
      `${(search / BUDGET.searchAfterDebounce).toFixed(2)} x budget ${BUDGET.searchAfterDebounce} ms`,
    `window: checkout to success dialog ${checkout.toFixed(0)} ms (${p95(checkoutTimes).toFixed(0)}), ` +
      `${(checkout / BUDGET.checkout).toFixed(2)} x budget ${BUDGET.checkout} ms`,
  ];
} finally {
  await services.stop();
}
console.log(figures.join('\n'));
// The same run's Chromium figures (each script starts what it needs itself, after the services above stopped).
console.log(`\n${chromium('./kasir.bench.mjs')}\n\n${chromium('./first-render.mjs')}`);
