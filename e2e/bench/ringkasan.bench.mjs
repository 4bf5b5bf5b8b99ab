// Summary dashboard timings against the local stand-in services, with a shop of five years of daily sales:
// the web edition in Debian's Chromium and the desktop edition in its real WebKitGTK window (needs
// build-test/lumaro: scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON), the same steps timed by the same
// in-page code on both, run by run in turn (the first side swapping each run): from the period tab's press
// and from the /summary answer reaching the page to the chart painted, from a window
// resize to the chart redrawn at its new size (after a few untimed ones of each, so that neither engine is
// timed while it still compiles the page's code), and whether period switches leave anything behind, over two
// rounds of 50 switches (elements in the document on both; event listeners, DOM nodes and documents after
// garbage collection where DevTools counts them, in Chromium). Not a test: it prints medians beside their goals.
// Uses the built frontend/dist (npm run build -w frontend) and the services of local-services/.
import { benchRow, budgetRow } from './benchRow.mjs';
import { openDesktopWindow } from './desktopWindow.mjs';
import {
  againstChromiumRows,
  inTurn,
  median,
  notMeasured,
  openSides,
  openWebPage,
  p95,
  poll,
  POLL_MS,
  seedShop,
  WAIT_MS,
  withServices,
} from './editions.mjs';

const DAYS = 1_825;
const RUNS = 15;
const WARM_UPS = 3;
const SWITCHES = 50;
const GOAL = { answerToPaint: 150, resize: 50 };
// The window against Chromium in the same run: the chart is the page's own work in both.
const USER = { email: 'bench-ringkasan@toko.test', password: 'rahasia-bench-123', name: 'Bench' };
const DAY_MS = 86_400_000;
const TABS = ['Harian', 'Mingguan', 'Bulanan', 'Tahunan', '3 Tahun', '5 Tahun', 'Semua'];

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

// In the page, once it is shown: the time each /summary answer reaches the page from now on (the page's
// requests look fetch up at each call).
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

// In the page, once: drawing on any canvas calls `window.__canvasDrawn` (the chart drawn by the canvas renderer
// changes no element, so its drawing is seen here instead).
function watchCanvasDrawing() {
  const context = CanvasRenderingContext2D.prototype;
  for (const name of ['stroke', 'fill', 'fillText']) {
    const draw = context[name];
    context[name] = function (...args) {
      window.__canvasDrawn?.(this.canvas);
      return draw.apply(this, args);
    };
  }
}

// In the page: keeps the time the chart first changes once the next /summary answer is in (its SVG changing,
// or its canvas drawn on), and the frame after it is painted. The page draws from a task of its own, so the
// first animation frame after the change paints it and the second comes after that paint.
function armChartPaint() {
  window.__chartPainted = null;
  window.__tabPressed = null;
  // Capture on the window, before the page's own listeners: the press that starts the switch.
  const press = () => (window.__tabPressed ??= performance.now());
  for (const kind of ['pointerdown', 'mousedown']) window.addEventListener(kind, press, { capture: true, once: true });
  const seen = window.__summaryAnswers.length;
  const plot = document.querySelector('[data-testid="finance-chart-plot"]');
  let done = false;
  const changed = () => {
    if (done || window.__summaryAnswers.length <= seen) return;
    done = true;
    observer.disconnect();
    window.__canvasDrawn = null;
    requestAnimationFrame(() => requestAnimationFrame(() => (window.__chartPainted = performance.now())));
  };
  const observer = new MutationObserver(changed);
  observer.observe(plot, { childList: true, subtree: true, attributes: true });
  window.__canvasDrawn = (canvas) => plot.contains(canvas) && changed();
  return seen;
}

// In the page: keeps the time from the window's resize event to the chart's lines drawn again at the plot's
// new width, painted. The SVG's own size (or the canvas's) follows the plot before anything is drawn to it, so
// only a new drawing counts. ECharts draws inside a frame's rendering step (a resize observer's callback or its
// own animation frame), so the next animation frame comes after the frame that painted it.
function armResizeRedraw() {
  window.__resizeRedrawn = null;
  let started = 0;
  let done = false;
  window.addEventListener('resize', () => (started = performance.now()), { once: true });
  const plot = document.querySelector('[data-testid="finance-chart-plot"]');
  const redrawn = () => {
    done = true;
    observer.disconnect();
    window.__canvasDrawn = null;
    requestAnimationFrame(() => (window.__resizeRedrawn = performance.now() - started));
  };
  const observer = new MutationObserver((records) => {
    const svg = plot.querySelector('svg');
    const drawn = records.some((record) => record.type === 'childList' || record.attributeName === 'd');
    if (done || !started || !drawn || !svg || Number(svg.getAttribute('width')) !== plot.clientWidth) return;
    redrawn();
  });
  observer.observe(plot, { childList: true, subtree: true, attributes: true });
  window.__canvasDrawn = (canvas) => {
    if (done || !started || !plot.contains(canvas) || canvas.clientWidth !== plot.clientWidth) return;
    redrawn();
  };
}

// In the page: what both engines must share for their figures to compare.
const pageConditions = () => ({
  renderer: document.querySelector('[data-testid="finance-chart-plot"] canvas') ? 'canvas' : 'SVG',
  viewport: `${innerWidth}x${innerHeight}`,
  devicePixelRatio,
  reducedMotion: matchMedia('(prefers-reduced-motion: reduce)').matches,
});

const chartShown = () => Boolean(document.querySelector('[data-testid="finance-chart-plot"] :is(svg, canvas)'));
const pageIdle = () => document.querySelector('.summary-page')?.getAttribute('aria-busy') === 'false';
const elementCount = () => document.getElementsByTagName('*').length;

async function chromiumSide() {
  // No reduced-motion preference: the window has none either.
  const { context, page, call, close } = await openWebPage(USER, '/ringkasan', { timezoneId: 'Asia/Jakarta', locale: 'id-ID' });
  try {
    const cdp = await context.newCDPSession(page);
    return {
      edition: 'web',
      engine: 'Chromium',
      call,
      clickTab: (name) => page.getByRole('tab', { name, exact: true }).click(),
      resize: (width, height) => page.setViewportSize({ width, height }),
      // After a collection, what DevTools counts besides the document's own elements.
      counters: async () => {
        await cdp.send('HeapProfiler.collectGarbage');
        return { ...(await cdp.send('Memory.getDOMCounters')), elements: await page.evaluate(elementCount) };
      },
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

// The tab strip scrolls a chosen end tab into view smoothly, so the tab clicked next may still be moving
// under the point the driver aimed at; Playwright waits for a steady element by itself, the driver is asked again.
async function clickSteadyTab(app, name) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    try {
      return await (await app.find(`//*[@role='tab'][normalize-space(.)='${name}']`, `the tab "${name}"`)).click();
    } catch (error) {
      if (error?.name !== 'ElementClickInterceptedError' || Date.now() > deadline) throw error;
      await new Promise((resolve) => setTimeout(resolve, POLL_MS));
    }
  }
}

async function windowSide(account) {
  const { app, call, close } = await openDesktopWindow(account, '/ringkasan');
  return {
    edition: 'desktop',
    engine: 'WebKitGTK window',
    call,
    clickTab: (name) => clickSteadyTab(app, name),
    resize: (width, height) => app.driver.manage().window().setRect({ width, height }),
    counters: async () => ({ elements: await call(elementCount) }),
    close,
  };
}

// Once per side, before the timed runs.
async function prepare(side) {
  await poll(side, chartShown, {}, 'the chart');
  const conditions = await side.call(pageConditions);
  await side.call(recordAnswers);
  await side.call(watchCanvasDrawing);
  return conditions;
}

// One period switch: from the press and from the answer to the chart painted.
async function paintRun(side, run) {
  const answers = await side.call(armChartPaint);
  await side.clickTab(run % 2 ? 'Bulanan' : 'Mingguan');
  const paintedAt = await poll(side, () => window.__chartPainted, {}, 'the chart painted');
  const answeredAt = await side.call((seen) => window.__summaryAnswers[seen] ?? null, answers);
  const pressedAt = await side.call(() => window.__tabPressed);
  if (answeredAt === null) throw new Error('the period switch asked no /summary');
  return { fromAnswer: paintedAt - answeredAt, fromPress: pressedAt === null ? null : paintedAt - pressedAt };
}

// After the paint runs, one side at a time: resizes and what period switches leave behind.
async function measureRest(side) {
  const resizes = [];
  for (let run = 0; run < WARM_UPS + RUNS; run += 1) {
    await side.call(armResizeRedraw);
    await side.resize(run % 2 ? 1280 : 1440, 800);
    const redrawn = await poll(side, () => window.__resizeRedrawn, {}, 'the chart redrawn');
    if (run >= WARM_UPS) resizes.push(redrawn);
  }

  // Counted on "Semua" after 0, SWITCHES and 2 × SWITCHES switches: what stays the same from the first
  // to the second round is the page's own, growth between them is a leak.
  const switchTo = async (name) => {
    await side.clickTab(name);
    await poll(side, pageIdle, {}, `the period ${name} shown`);
  };
  const switchPeriods = async () => {
    for (let run = 0; run < SWITCHES; run += 1) await switchTo(TABS[run % TABS.length]);
    if (TABS[(SWITCHES - 1) % TABS.length] !== 'Semua') await switchTo('Semua');
  };
  await switchTo('Semua');
  const start = await side.counters();
  await switchPeriods();
  const before = await side.counters();
  await switchPeriods();
  const after = await side.counters();
  return { resizes, start, before, after };
}

// What each counter is called in the report.
const COUNTERS = {
  elements: 'elements in the document',
  jsEventListeners: 'event listeners',
  nodes: 'DOM nodes',
  documents: 'documents',
};

function report(side, { conditions, paints, presses, resizes, start, before, after }) {
  const name = `${side.edition} (${side.engine})`;
  const figure = `summary ${side.edition}, ${side.engine}`;
  const delta = (a, b, key) => `${b[key] - a[key] >= 0 ? '+' : ''}${b[key] - a[key]}`;
  console.log(
    `${name}: ${conditions.renderer} chart, viewport ${conditions.viewport}, device pixel ratio ${conditions.devicePixelRatio}, ` +
      `reduced motion ${conditions.reducedMotion ? 'on' : 'off'}`,
  );
  console.log(
    `${name}: /summary answer to chart painted ${median(paints).toFixed(0)} ms (${p95(paints).toFixed(0)}), ` +
      `${(median(paints) / GOAL.answerToPaint).toFixed(2)} x goal ${GOAL.answerToPaint} ms`,
  );
  if (presses.length) {
    console.log(`${name}: tab press to chart painted ${median(presses).toFixed(0)} ms (${p95(presses).toFixed(0)})`);
  }
  console.log(
    `${name}: resize to chart redrawn ${median(resizes).toFixed(0)} ms (${p95(resizes).toFixed(0)}), ` +
      `${(median(resizes) / GOAL.resize).toFixed(2)} x goal ${GOAL.resize} ms`,
  );
  budgetRow(`${figure}: /summary answer to chart painted, median`, median(paints), GOAL.answerToPaint);
  if (presses.length)
    benchRow({
      figure: `${figure}: tab press to chart painted, median`,
      value: `${median(presses).toFixed(0)} ms`,
      reference: '',
      ratio: null,
      goal: '',
      met: null,
      n: presses.length,
    });
  budgetRow(`${figure}: resize to chart redrawn, median`, median(resizes), GOAL.resize);
  for (const [key, label] of Object.entries(COUNTERS)) {
    if (!(key in after)) continue;
    console.log(
      `${name}: ${label} after ${SWITCHES} period switches ${delta(start, before, key)}, ` +
        `over the next ${SWITCHES} ${delta(before, after, key)} (goal: no growth)`,
    );
    benchRow({
      figure: `${figure}: ${label} over ${SWITCHES} more period switches`,
      value: `${delta(before, after, key)}`,
      reference: `${before[key]} before`,
      ratio: before[key] ? after[key] / before[key] : 1,
      goal: 'no growth',
      met: after[key] <= before[key],
    });
  }
}

await withServices(async () => {
  const started = Date.now();
  await seedShop(shop());
  console.log(
    `Summary dashboard, ${DAYS} days of sales (seeded in ${((Date.now() - started) / 1000).toFixed(1)} s); ` + `median (p95) of ${RUNS}`,
  );
  const account = { ...USER, role: 'admin' };
  const sides = await openSides(
    [
      [{ edition: 'web' }, chromiumSide],
      [{ edition: 'desktop' }, () => windowSide(account)],
    ],
    async (side) => ({ conditions: await prepare(side), paints: [], presses: [] }),
  );
  // The paint runs in turns, so both engines meet the same load; warm-ups first on both.
  for (let run = 0; run < WARM_UPS + RUNS; run += 1) {
    await inTurn(sides, run, async (entry) => {
      const timing = await paintRun(entry.side, run);
      if (run < WARM_UPS) return;
      entry.paints.push(timing.fromAnswer);
      if (timing.fromPress !== null) entry.presses.push(timing.fromPress);
    });
  }
  let unmeasured = 0;
  const medians = new Map();
  for (const entry of sides) {
    try {
      if (entry.failure) throw entry.failure;
      report(entry.side, {
        conditions: entry.conditions,
        paints: entry.paints,
        presses: entry.presses,
        ...(await measureRest(entry.side)),
      });
      medians.set(entry.edition, { paint: median(entry.paints), press: entry.presses.length ? median(entry.presses) : null });
    } catch (error) {
      notMeasured(entry.edition, `summary ${entry.edition}: answer to chart painted`, error);
      unmeasured += 1;
    } finally {
      await entry.side?.close().catch(() => {});
    }
  }
  againstChromiumRows(
    medians.get('desktop'),
    medians.get('web'),
    [
      ['paint', 'summary /summary answer to chart painted'],
      ['press', 'summary tab press to chart painted'],
    ],
    RUNS,
  );
  return unmeasured;
});
