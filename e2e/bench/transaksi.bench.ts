// Sales history timings in Debian's Chromium against the local stand-in services with 100,000 sales:
// a page-number click until its 40 rows are painted, and a period tab until the new list is painted.
// Each figure sits beside the bare API request of the same run (fetch from the page) and its budget.
// Uses the built frontend/dist (npm run build -w frontend) and the services of local-services/; the shell
// edition runs with the browser stand-in of the shell's script interface.
//   npx tsx e2e/bench/transaksi.bench.ts
import { spawn, type ChildProcess } from 'node:child_process';
import { connect } from 'node:net';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from './chromium.mjs';
import { callSignIn } from '../support/services';
import { budgetRow, unmeasuredRow } from './benchRow.mjs';
import { SHELL_USER_AGENT_TOKEN, ShellStandIn } from '../support/shellStandIn';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const WEB = 'http://localhost:4321';
const API = 'http://localhost:4322';
const SALE_COUNT = 100_000;
const PAGE_SIZE = 40;
const PAGE_RUNS = 30;
const PERIOD_ROUNDS = 5;
const BUDGET = { pageClick: 100, periodSwitch: 150 };
const USER = { email: 'bench@toko.test', password: 'rahasia-bench-123', name: 'Bench' };
const START_TIMEOUT_MS = 30_000;
// Tabs visited in turn; each changes the range, so every press reads a new list.
const PERIODS = ['Tahun ini', 'Bulan ini', 'Minggu ini', '3 Tahun ini', 'Kemarin', 'Semua'];

const portOpen = (port: number) =>
  new Promise<boolean>((resolve) => {
    const socket = connect({ port, host: '127.0.0.1' });
    socket.once('connect', () => (socket.destroy(), resolve(true)));
    socket.once('error', () => resolve(false));
  });

async function startServices(): Promise<ChildProcess> {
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
  process.kill(-child.pid!, 'SIGTERM');
  throw new Error('the stand-in services did not start');
}

const sorted = (values: number[]) => [...values].sort((a, b) => a - b);
const median = (values: number[]) => sorted(values)[Math.floor(values.length / 2)];
const p95 = (values: number[]) => sorted(values)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)];

// The page's timer, armed before the press; a press that never happens leaves no rejection unheard.
function armed(page: Page, label: string): Promise<number> {
  const timer = page.evaluate(armTimer, { label });
  timer.catch(() => undefined);
  return timer;
}

// In the page: time from the next press (pointer down, before any handler of the press has run) on a
// button or tab whose text or name is `label` until the list has settled (no spinner, rows present)
// after at least one change, and a frame has been drawn.
function armTimer({ label }: { label: string }): Promise<number> {
  return new Promise((resolve) => {
    let started = 0;
    const begin = (event: Event) => {
      const target = event.target instanceof Element ? event.target.closest('button, [role="tab"]') : null;
      if (started || !target) return;
      if (target.textContent?.trim() !== label && target.getAttribute('aria-label') !== label) return;
      started = performance.now();
    };
    const settled = () => !document.querySelector('[aria-label="Memuat transaksi"]') && document.querySelector('table tbody tr');
    const check = () => {
      if (!started || !settled()) return;
      observer.disconnect();
      document.removeEventListener('pointerdown', begin, true);
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - started), 0));
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    document.addEventListener('pointerdown', begin, true);
  });
}

async function measureEdition(browser: Browser, edition: 'web' | 'shell') {
  const context = await browser.newContext({
    ignoreHTTPSErrors: true,
    viewport: { width: 1440, height: 1000 },
    ...(edition === 'shell'
      ? { userAgent: `Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) ${SHELL_USER_AGENT_TOKEN}` }
      : {}),
  });
  // tsx keeps function names with a helper that functions sent into the page would miss.
  await context.addInitScript({ content: 'globalThis.__name = (target) => target;' });
  if (edition === 'shell') await new ShellStandIn().install(context);
  const page = await context.newPage();
  await page.goto(`${WEB}/login`);
  const answer = await callSignIn(page, edition, '/sign-in/email', { email: USER.email, password: USER.password });
  if (answer.status !== 200) throw new Error(`sign-in failed: ${answer.status}`);
  await page.goto(`${WEB}/transaksi`);
  await page.locator('table tbody tr').first().waitFor();
  await page.getByRole('button', { name: /Data per halaman/ }).click();
  await page.getByRole('option', { name: String(PAGE_SIZE), exact: true }).click();
  await page.getByText(`1 - ${PAGE_SIZE} data dari`).waitFor();

  const pageTimes: number[] = [];
  const pageFetch: number[] = [];
  for (let run = 0; run < PAGE_RUNS; run += 1) {
    // Pages 2 and 3 in turn: both stay among the pager's numbers.
    const target = String(2 + (run % 2));
    const timer = armed(page, target);
    await page.getByRole('navigation', { name: 'Halaman' }).getByRole('button', { name: target, exact: true }).click();
    pageTimes.push(await timer);
    const rows = await page.locator('table tbody tr').count();
    if (rows !== PAGE_SIZE) throw new Error(`page ${target} painted ${rows} rows`);
    pageFetch.push(
      await page.evaluate(
        async ({ url, kind }) => {
          const started = performance.now();
          const response = await fetch(url, { credentials: kind === 'web' ? 'include' : 'omit', headers: { Accept: 'application/json' } });
          await response.text();
          return performance.now() - started;
        },
        {
          url: `${edition === 'web' ? `${WEB}/api` : API}/transactions/page?offset=${PAGE_SIZE * (Number(target) - 1)}&limit=${PAGE_SIZE}`,
          kind: edition,
        },
      ),
    );
  }

  const periodTimes: number[] = [];
  for (let round = 0; round < PERIOD_ROUNDS; round += 1) {
    for (const label of PERIODS) {
      const timer = armed(page, label);
      await page.getByRole('tab', { name: label, exact: true }).click();
      periodTimes.push(await timer);
    }
  }
  await context.close();
  return { pageTimes, pageFetch, periodTimes };
}

const services = await startServices();
try {
  const reset = await fetch(`${API}/__control/reset`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      fixture: {
        users: [USER],
        stores: [
          {
            name: 'Toko Bench',
            members: [{ email: USER.email, role: 'admin' }],
            products: Array.from({ length: 20 }, (_, i) => ({
              name: `Produk ${i + 1}`,
              price: 1_000 * (i + 1),
              cogs: 600 * (i + 1),
              stock: 1_000,
            })),
          },
        ],
      },
    }),
  });
  if (!reset.ok) throw new Error(`seeding failed: ${reset.status} ${await reset.text()}`);
  const storeId = (await reset.json()).seeded.stores[0].id;
  const seeding = performance.now();
  const bulk = await fetch(`${API}/__control/bulk-sales`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ store_id: storeId, count: SALE_COUNT, days: 3 * 365 }),
  });
  if (!bulk.ok) throw new Error(`bulk sales failed: ${bulk.status} ${await bulk.text()}`);
  console.log(`seeded ${SALE_COUNT} sales in ${((performance.now() - seeding) / 1000).toFixed(1)} s`);
  const browser = await launchChromium();
  console.log(`Sales history, ${SALE_COUNT} sales, ${PAGE_SIZE} rows a page, headless Chromium; median (p95)`);
  for (const edition of ['web', 'shell'] as const) {
    let measured;
    try {
      measured = await measureEdition(browser, edition);
    } catch (error) {
      const reason = (error as Error).message.split('\n')[0];
      console.log(`${edition}: not measured (${reason})`);
      unmeasuredRow(`sales history ${edition}: page click to rows painted`, reason);
      continue;
    }
    const { pageTimes, pageFetch, periodTimes } = measured;
    console.log(
      `${edition}: page click to ${PAGE_SIZE} rows painted ${median(pageTimes).toFixed(0)} ms (${p95(pageTimes).toFixed(0)}) of ${PAGE_RUNS}, ` +
        `bare page request ${median(pageFetch).toFixed(0)} ms, p95 ${(p95(pageTimes) / BUDGET.pageClick).toFixed(2)} x budget ${BUDGET.pageClick} ms`,
    );
    console.log(
      `${edition}: period switch to rows painted ${median(periodTimes).toFixed(0)} ms (${p95(periodTimes).toFixed(0)}) of ${periodTimes.length}, ` +
        `p95 ${(p95(periodTimes) / BUDGET.periodSwitch).toFixed(2)} x budget ${BUDGET.periodSwitch} ms`,
    );
    budgetRow(`sales history ${edition}: page click to ${PAGE_SIZE} rows painted, p95`, p95(pageTimes), BUDGET.pageClick);
    budgetRow(`sales history ${edition}: period switch to rows painted, p95`, p95(periodTimes), BUDGET.periodSwitch);
  }
  await browser.close();
} finally {
  process.kill(-services.pid!, 'SIGTERM');
}
