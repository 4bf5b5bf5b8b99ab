// A chart in a store chat answer, in Debian's Chromium against the local stand-in services: from the moment the
// answer's text is in the page until its 30-label, 3-series line chart is drawn and a frame painted, the first
// time (the chart chunk loads then) and again once it is loaded; beside them whether the page fetched the chart
// chunk before any answer had a chart. The answer itself is scripted (the free assistant draws at most two
// series). Uses the built frontend/dist (npm run build -w frontend).
//   npx tsx e2e/bench/aiChart.bench.ts
import { randomUUID } from 'node:crypto';
import type { Page } from 'playwright-core';
import { launchChromium } from './chromium.mjs';
import { API_URL, callSignIn, startServices, WEB_HOST_URL } from '../support/services';
import { benchRow, budgetRow } from './benchRow.mjs';

const RUNS = 15;
const BUDGET_MS = 100;
const LABELS = 30;
const PASSWORD = 'rahasia-grafik-123';
const CHART_CHUNK = /\/assets\/AiResponseChart-[\w-]{8}\.js$/;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function scriptedAnswer(run: number) {
  const day = (i: number) => new Date(Date.UTC(2026, 10, 1 + i)).toISOString().slice(0, 10);
  return {
    message: `Grafik uji ${run}`,
    charts: [
      {
        id: 'sales_trend',
        type: 'line',
        unit: 'idr',
        title: `Penjualan harian uji ${run}`,
        description: 'Pendapatan, laba kotor dan pengeluaran per hari.',
        note: '',
        labels: Array.from({ length: LABELS }, (_, i) => day(i)),
        series: ['Pendapatan', 'Laba kotor', 'Pengeluaran'].map((name, s) => ({
          name,
          values: Array.from({ length: LABELS }, (_, i) => 100_000 * (s + 1) + ((i * 7919 + run) % 50_000)),
        })),
      },
    ],
  };
}

// In the page: from the answer's text appearing to the chart's three lines drawn and the next frame painted.
function armTimer({ text }: { text: string }): Promise<number> {
  return new Promise((resolve) => {
    let started = 0;
    const figureDrawn = () =>
      [...document.querySelectorAll('figure')].some(
        (figure) =>
          figure.textContent?.includes(text.replace('Grafik', 'Penjualan harian')) &&
          figure.querySelectorAll('.recharts-line-curve').length === 3,
      );
    const check = () => {
      if (!started && document.body.innerText.includes(text)) started = performance.now();
      if (!started || !figureDrawn()) return;
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - started), 0));
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  });
}

async function askOnce(page: Page, run: number): Promise<number> {
  const timer = page.evaluate(armTimer, { text: `Grafik uji ${run}` });
  // A press that fails leaves no rejection unheard (it would end the process before the services stop).
  timer.catch(() => undefined);
  await page.getByLabel('Pertanyaan tentang toko').fill(`grafik ${run}`);
  await page.getByRole('button', { name: 'Kirim' }).click();
  return timer;
}

const services = await startServices(['--database', ':memory:']);
const browser = await launchChromium();
try {
  const email = `grafik-${randomUUID()}@toko.test`;
  const seeded = await fetch(`${API_URL}/__control/seed`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Grafik' }],
        stores: [{ name: 'Warung Grafik', members: [{ email, role: 'admin' }] }],
      },
    }),
  });
  if (!seeded.ok) throw new Error(`seed failed: ${await seeded.text()}`);
  const context = await browser.newContext({ baseURL: WEB_HOST_URL, ignoreHTTPSErrors: true });
  // tsx names the timer's inner functions through a helper the page does not have.
  await context.addInitScript({ content: 'globalThis.__name = (target) => target;' });
  const page = await context.newPage();
  let chunkFetched = false;
  page.on('request', (request) => {
    if (CHART_CHUNK.test(new URL(request.url()).pathname)) chunkFetched = true;
  });
  let run = 0;
  await page.route(/\/ai-chat$/, (route) =>
    route.request().method() === 'POST'
      ? route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(scriptedAnswer(run)) })
      : route.continue(),
  );
  const signedIn = await callSignIn(page, 'web', '/sign-in/email', { email, password: PASSWORD });
  if (signedIn.status !== 200) throw new Error(`sign-in failed: ${signedIn.status}`);
  await page.goto('/ai-connect');
  await page.getByLabel('Pertanyaan tentang toko').waitFor({ timeout: 30_000 });
  const beforeAnyChart = chunkFetched;

  const first = await askOnce(page, run);
  const warm: number[] = [];
  for (run = 1; run <= RUNS; run += 1) warm.push(await askOnce(page, run));

  benchRow({
    figure: 'AI chart chunk fetched before an answer has a chart',
    value: beforeAnyChart ? 'yes' : 'no',
    reference: 'no',
    ratio: null,
    goal: 'no',
    met: !beforeAnyChart,
    n: 1,
  });
  budgetRow(`AI answer chart 30×3 drawn, first (chunk loads), Chromium`, first, BUDGET_MS);
  budgetRow(`AI answer chart 30×3 drawn, median of ${RUNS}, Chromium`, median(warm), BUDGET_MS);
} finally {
  await browser.close();
  await services.stop();
}
