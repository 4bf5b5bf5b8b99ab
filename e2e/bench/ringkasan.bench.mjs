// Summary dashboard timings in Debian's Chromium against the local stand-in services, with a shop of five
// years of daily sales: from the /summary answer reaching the page to the chart painted, from a window
// resize to the chart redrawn at its new size, and whether period switches leave anything behind (event
// listeners, DOM nodes and documents after garbage collection, over two rounds of 50 switches). Not a test: it prints medians beside their goals.
// Uses the built frontend/dist (npm run build -w frontend) and the services of local-services/.
import { spawn } from 'node:child_process';
import { connect } from 'node:net';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { tsImport } from 'tsx/esm/api';
import { benchRow, budgetRow, unmeasuredRow } from './benchRow.mjs';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const WEB = 'http://localhost:4321';
const API = 'http://localhost:4322';
const DAYS = 1_825;
const RUNS = 15;
const SWITCHES = 50;
const GOAL = { answerToPaint: 150, resize: 50 };
const USER = { email: 'bench-ringkasan@toko.test', password: 'rahasia-bench-123', name: 'Bench' };
const START_TIMEOUT_MS = 30_000;
const DAY_MS = 86_400_000;
const TABS = ['Harian', 'Mingguan', 'Bulanan', 'Tahunan', '3 Tahun', '5 Tahun', 'Semua'];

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

function shop() {
  // Ending today: the page's clock is left alone, so that its own timings stay true.
  const today = new Date();
  const firstDay = Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate()) - (DAYS - 1) * DAY_MS;
  const sales = Array.from({ length: DAYS }, (_, day) => ({
    items: [{ product: day % 3, quantity: 1 + (day % 5) }],
    created_at: new Date(firstDay + day * DAY_MS + 5 * 3_600_000).toISOString(),
  }));
  const expenses = Array.from({ length: Math.ceil(DAYS / 7) }, (_, week) => ({
    amount: 150_000,
    description: 'Sewa',
    category: 'operasional',
    payment_method: 'cash',
    date: new Date(firstDay + week * 7 * DAY_MS).toISOString(),
  }));
  return {
    users: [USER],
    stores: [
      {
        name: 'Toko Bench',
        members: [{ email: USER.email, role: 'admin' }],
        products: [
          { name: 'Kopi Susu', price: 18_000, cogs: 9_000, stock: 1_000_000 },
          { name: 'Roti Bakar', price: 25_000, cogs: 15_000, stock: 1_000_000 },
          { name: 'Teh Manis', price: 8_000, cogs: 3_000, stock: 1_000_000 },
        ],
        sales,
        expenses,
      },
    ],
  };
}

// Before any module: the time each /summary answer reached the page.
function recordAnswers() {
  window.__summaryAnswers = [];
  const original = window.fetch;
  window.fetch = async (...args) => {
    const response = await original(...args);
    const url = String(args[0] instanceof Request ? args[0].url : args[0]);
    if (url.includes('/summary')) window.__summaryAnswers.push(performance.now());
    return response;
  };
}

// In the page: resolves with the time the chart's SVG next changes and the frame after it is painted.
function nextChartPaint() {
  return new Promise((resolve) => {
    const plot = document.querySelector('[data-testid="finance-chart-plot"]');
    const observer = new MutationObserver(() => {
      observer.disconnect();
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
    });
    observer.observe(plot, { childList: true, subtree: true, attributes: true });
  });
}

// In the page: from the window's resize event to the chart's SVG taking the plot's new width, painted.
function resizeRedraw() {
  return new Promise((resolve) => {
    let started = 0;
    window.addEventListener('resize', () => (started = performance.now()), { once: true });
    const plot = document.querySelector('[data-testid="finance-chart-plot"]');
    const check = () => {
      const svg = plot.querySelector('svg');
      if (!started || !svg || Number(svg.getAttribute('width')) !== Math.round(plot.clientWidth)) return requestAnimationFrame(check);
      requestAnimationFrame(() => resolve(performance.now() - started));
    };
    requestAnimationFrame(check);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The shell edition runs with the stand-in of the shell's script interface, as in the Chromium suites.
const { ShellStandIn } = await tsImport('../support/shellStandIn.ts', import.meta.url);

const p95 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)];

async function measureEdition(browser, edition) {
  const context = await browser.newContext({
    ignoreHTTPSErrors: true,
    viewport: { width: 1280, height: 800 },
    timezoneId: 'Asia/Jakarta',
    locale: 'id-ID',
    reducedMotion: 'reduce',
  });
  if (edition === 'shell') await new ShellStandIn().install(context);
  await context.addInitScript(recordAnswers);
  const page = await context.newPage();
  await page.goto(`${WEB}/login`);
  const signIn = edition === 'shell' ? 'https://localhost:4323/api/auth/sign-in/email' : `${WEB}/auth/sign-in/email`;
  const status = await page.evaluate(
    async ([url, body]) =>
      (
        await fetch(url, {
          method: 'POST',
          credentials: 'include',
          headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
          body: JSON.stringify(body),
        })
      ).status,
    [signIn, USER],
  );
  if (status !== 200) throw new Error(`sign-in failed: ${status}`);
  await page.goto(`${WEB}/ringkasan`);
  await page.getByTestId('finance-chart-plot').locator('svg').waitFor({ timeout: 30_000 });

  const paints = [];
  for (let run = 0; run < RUNS; run += 1) {
    const painted = page.evaluate(nextChartPaint);
    const answers = await page.evaluate(() => window.__summaryAnswers.length);
    await page.getByRole('tab', { name: run % 2 ? 'Bulanan' : 'Mingguan', exact: true }).click();
    const paintedAt = await painted;
    const answeredAt = await page.evaluate((seen) => window.__summaryAnswers[seen], answers);
    paints.push(paintedAt - answeredAt);
  }

  const resizes = [];
  for (let run = 0; run < RUNS; run += 1) {
    const redrawn = page.evaluate(resizeRedraw);
    await page.setViewportSize({ width: run % 2 ? 1280 : 1440, height: 800 });
    resizes.push(await redrawn);
  }

  const cdp = await context.newCDPSession(page);
  const counters = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return cdp.send('Memory.getDOMCounters');
  };
  // Counted on "Semua" after 0, SWITCHES and 2 × SWITCHES switches: what stays the same from the first
  // to the second round is the page's own, growth between them is a leak.
  const idle = () => page.waitForFunction(() => document.querySelector('.summary-page')?.getAttribute('aria-busy') === 'false');
  const switchPeriods = async () => {
    for (let run = 0; run < SWITCHES; run += 1) {
      await page.getByRole('tab', { name: TABS[run % TABS.length], exact: true }).click();
      await idle();
    }
    if (TABS[(SWITCHES - 1) % TABS.length] !== 'Semua') await page.getByRole('tab', { name: 'Semua', exact: true }).click();
    await idle();
  };
  await page.getByRole('tab', { name: 'Semua', exact: true }).click();
  await idle();
  const start = await counters();
  await switchPeriods();
  const before = await counters();
  await switchPeriods();
  const after = await counters();
  await context.close();
  return { paints, resizes, start, before, after };
}

const services = await startServices();
try {
  const started = Date.now();
  const seeded = await fetch(`${API}/__control/reset`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ fixture: shop() }),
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
    `Summary dashboard, ${DAYS} days of sales (seeded in ${((Date.now() - started) / 1000).toFixed(1)} s), ` +
      `headless Chromium; median (p95) of ${RUNS}`,
  );
  for (const edition of ['web', 'shell']) {
    let measured;
    try {
      measured = await measureEdition(browser, edition);
    } catch (error) {
      console.log(`${edition}: not measured (${error.message.split('\n')[0]})`);
      unmeasuredRow(`summary ${edition}: answer to chart painted`, error.message.split('\n')[0]);
      continue;
    }
    const { paints, resizes, start, before, after } = measured;
    const delta = (a, b, key) => `${b[key] - a[key] >= 0 ? '+' : ''}${b[key] - a[key]}`;
    console.log(
      `${edition}: /summary answer to chart painted ${median(paints).toFixed(0)} ms (${p95(paints).toFixed(0)}), ` +
        `${(median(paints) / GOAL.answerToPaint).toFixed(2)} x goal ${GOAL.answerToPaint} ms`,
    );
    console.log(
      `${edition}: resize to chart redrawn ${median(resizes).toFixed(0)} ms (${p95(resizes).toFixed(0)}), ` +
        `${(median(resizes) / GOAL.resize).toFixed(2)} x goal ${GOAL.resize} ms`,
    );
    budgetRow(`summary ${edition}: /summary answer to chart painted, median`, median(paints), GOAL.answerToPaint);
    budgetRow(`summary ${edition}: resize to chart redrawn, median`, median(resizes), GOAL.resize);
    for (const [label, key] of [
      ['event listeners', 'jsEventListeners'],
      ['DOM nodes', 'nodes'],
      ['documents', 'documents'],
    ]) {
      console.log(
        `${edition}: ${label} after ${SWITCHES} period switches ${delta(start, before, key)}, ` +
          `over the next ${SWITCHES} ${delta(before, after, key)} (goal: no growth)`,
      );
      const growth = after[key] - before[key];
      benchRow({
        figure: `summary ${edition}: ${label} over ${SWITCHES} more period switches`,
        value: `${delta(before, after, key)}`,
        reference: `${before[key]} before`,
        ratio: before[key] ? after[key] / before[key] : 1,
        goal: 'no growth',
        met: growth <= 0,
      });
    }
  }
  await browser.close();
} finally {
  process.kill(-services.pid, 'SIGTERM');
}
