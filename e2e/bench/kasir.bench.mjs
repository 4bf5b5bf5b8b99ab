// Cashier screen timings with 10,000 and 100,000 products in the stand-in services, in both engines in the
// same run, run by run in turn: the web edition in Debian's Chromium and the desktop edition in its real
// WebKitGTK window (needs build-test/lumaro: scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON).
//   - search: from the input event of the whole search text until the first card of the answer is painted,
//     less the 250 ms debounce, for three searches: a unique name, a broad one ("Produk 09", at 10,000 products
//     "Produk 009") and two characters ("09"); the product page request inside it splits that into the wait,
//     the fetch and the render, and the render into script, style and layout, the wait for the frame and the frame;
//   - checkout: from the press of "Proses Pembayaran" (pointer down) until the success dialog is painted.
// Judged: each figure's p95 against its budget, and the window's search p95 against Chromium's in the same run
// (goal: within 1.2x; a ratio whose goal lies within its run-to-run noise shows as such, e2e/bench/noise.mjs).
// A side that cannot run prints its figures as not measured
// and the script fails. Uses the built frontend/dist (npm run build -w frontend).
//   node e2e/bench/kasir.bench.mjs
import { loadavg } from 'node:os';
import { tsImport } from 'tsx/esm/api';
import { benchRow, budgetRow, unmeasuredRow } from './benchRow.mjs';
import { ratioVerdict } from './noise.mjs';
import { armProbe, setSearch } from './cashier/probe.mjs';
import { CHROMIUM, chromiumSide, WINDOW, windowSide } from './cashier/sides.mjs';

const { API_URL, startServices } = await tsImport('../support/services.ts', import.meta.url);

const SIZES = [10_000, 100_000];
// 40 runs: the p95 of 20 rested on the slowest run alone.
const RUNS = 40;
const WARM_UP_RUNS = 2;
const SEARCH_DEBOUNCE_MS = 250;
const BUDGET_MS = { search: 100, checkout: 300 };
const ENGINE_GOAL = 1.2;
const USER = { email: 'bench@toko.test', password: 'rahasia-bench-123', name: 'Bench' };
// Sold in every checkout: stock enough for every run. The rest of the catalogue is the stand-in's generated
// products, "Produk" and the number in six digits.
const SOLD = ['Kopi Bench', 'Teh Bench', 'Gula Bench'];
const FIRST_CARD = SOLD[0];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const p95 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)];
const load = () =>
  loadavg()
    .map((value) => value.toFixed(1))
    .join(' ');
const ms = (value) => `${value.toFixed(0)} ms`;
const tenths = (value) => `${value.toFixed(1)} ms`;

// Deep in the catalogue, a different product each run.
const searchedName = (size, run) => `Produk ${String(Math.floor(size * 0.9) - run * 37).padStart(6, '0')}`;
// What each search types: a unique name, a broad search with about a tenth of the catalogue (6-digit numbers), and
// a two-character one that the trigram index cannot serve.
const SEARCHES = [
  { kind: 'unique name', text: (size, run) => searchedName(size, run) },
  { kind: 'broad', text: (size) => (size >= 100_000 ? 'Produk 09' : 'Produk 009') },
  { kind: 'two characters', text: () => '09' },
];

// The name on the first card the stand-in answers for a search, as the cashier asks it.
async function firstCardOf(account, text) {
  const query = new URLSearchParams({ offset: '0', limit: '12', search: text, view: 'catalog' });
  const answer = await fetch(`${API_URL}/products/page?${query}`, {
    headers: { authorization: `Bearer ${account.token}`, 'x-lumaro-organization': account.storeId },
  });
  if (!answer.ok) throw new Error(`the first card of "${text}": ${answer.status}`);
  const { data } = await answer.json();
  if (!data.length) throw new Error(`"${text}" finds no product`);
  return data[0].name;
}

async function seed(size) {
  const answer = await fetch(`${API_URL}/__control/reset`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      fixture: {
        users: [USER],
        stores: [
          {
            name: 'Toko Bench',
            members: [{ email: USER.email, role: 'admin' }],
            products: SOLD.map((name, i) => ({ name, price: 5_000 + i * 1_000, cogs: 3_000, stock: 1_000_000 })),
            generated_products: size - SOLD.length,
          },
        ],
      },
    }),
  });
  if (!answer.ok) throw new Error(`seeding failed: ${answer.status} ${await answer.text()}`);
  const { seeded } = await answer.json();
  return { ...USER, token: seeded.users[0].token, storeId: seeded.stores[0].id, storeName: 'Toko Bench', role: 'admin' };
}

async function search(side, text, card) {
  await side.call(armProbe, { trigger: 'input', card });
  await side.call(setSearch, { text });
  const timing = await side.probe();
  await side.call(setSearch, { text: '' });
  await side.waitForCard(FIRST_CARD);
  return timing;
}

async function checkout(side) {
  for (const name of SOLD) await side.clickCard(name);
  await side.waitForText(`${SOLD.length} item dalam keranjang`);
  await side.call(armProbe, { trigger: 'press', label: 'Proses Pembayaran', heading: 'Pembayaran Berhasil' });
  await side.clickButton('Proses Pembayaran');
  const timing = await side.probe();
  await side.clickButton('Transaksi Baru');
  await side.waitForText('Keranjang kosong');
  return timing;
}

// Each run goes to every side still standing, in turns that swap each run, so both see the same load.
async function alternate(sides, runs, step, failures) {
  const results = new Map(sides.map((side) => [side, []]));
  for (let run = 0; run < runs; run += 1) {
    const order = run % 2 ? [...sides].reverse() : sides;
    for (const side of order) {
      if (failures.has(side)) continue;
      try {
        results.get(side).push(await step(side, run));
      } catch (error) {
        failures.set(side, error);
      }
    }
  }
  return results;
}

// Prints the medians of one figure and of its parts; answers the figure's samples. `debounce` is taken off the
// figure and off the moment the request left, so both count from when the page could have asked.
function describe(label, timings, debounce) {
  const painted = timings.map((t) => t.painted - debounce);
  const shown = timings.map((t) => t.shown - debounce);
  const withFetch = timings.filter((t) => t.fetchStart !== null);
  const released = timings.filter((t) => t.released !== null);
  const press = released.length ? `, released after ${ms(median(released.map((t) => t.released)))}` : '';
  const parts = withFetch.length
    ? `; request sent after ${ms(median(withFetch.map((t) => t.fetchStart - debounce)))}, ` +
      `fetch ${ms(median(withFetch.map((t) => t.fetchEnd - t.fetchStart)))}, render ${ms(median(withFetch.map((t) => t.painted - t.fetchEnd)))} ` +
      `(script ${ms(median(withFetch.map((t) => t.shown - t.fetchEnd)))}, style and layout ${tenths(median(timings.map((t) => t.layout)))}, ` +
      `wait for the frame ${tenths(median(timings.map((t) => t.frameWait)))}, frame ${tenths(median(timings.map((t) => t.frame)))})`
    : '; no request timing';
  console.log(`  ${label}: painted ${ms(median(painted))} (p95 ${ms(p95(painted))}), in the page ${ms(median(shown))}${press}${parts}`);
  return painted;
}

// The window beside the same run's Chromium: the searches are judged, the checkout is shown for the eye.
function compareEngines(sizeText, measured) {
  const reference = measured.get(CHROMIUM);
  const desktop = measured.get(WINDOW);
  if (!reference || !desktop) return;
  const rows = [
    ...SEARCHES.map(({ kind }) => [`search ${kind}`, `search (${kind}) after the debounce`, `≤ ${ENGINE_GOAL}x`]),
    ['checkout', 'checkout to the success dialog', ''],
  ];
  for (const [key, what, goal] of rows) {
    const ratio = p95(desktop[key]) / p95(reference[key]);
    benchRow({
      figure: `cashier ${what}, ${sizeText} products, WebKitGTK window against Chromium (p95)`,
      value: ms(p95(desktop[key])),
      reference: `${ms(p95(reference[key]))} Chromium, same run`,
      ratio,
      goal,
      met: goal ? ratioVerdict(desktop[key], reference[key], p95, ENGINE_GOAL) : null,
      n: desktop[key].length,
    });
  }
}

const services = await startServices(['--database', ':memory:']);
let unmeasured = 0;
try {
  for (const size of SIZES) {
    const seedStarted = performance.now();
    const account = await seed(size);
    const sizeText = size.toLocaleString('en-US');
    console.log(`\nCashier screen, ${sizeText} products (seeded in ${ms(performance.now() - seedStarted)}), load average ${load()}`);
    const sides = [];
    const failures = new Map();
    const setUp = [
      [CHROMIUM, () => chromiumSide(USER)],
      [WINDOW, () => windowSide(account)],
    ];
    for (const [engine, start] of setUp) {
      try {
        const side = await start();
        await side.waitForCard(FIRST_CARD);
        sides.push(side);
      } catch (error) {
        const placeholder = { engine, close: async () => {} };
        sides.push(placeholder);
        failures.set(placeholder, error);
      }
    }
    try {
      const live = sides.filter((side) => !failures.has(side));
      const cards = new Map();
      const typed = async (kind, run) => {
        const text = SEARCHES.find((s) => s.kind === kind).text(size, run);
        if (!cards.has(text)) cards.set(text, await firstCardOf(account, text));
        return [text, cards.get(text)];
      };
      await alternate(live, WARM_UP_RUNS, async (side, run) => search(side, ...(await typed('unique name', RUNS + run))), failures);
      const searches = new Map();
      for (const { kind } of SEARCHES) {
        searches.set(kind, await alternate(live, RUNS, async (side, run) => search(side, ...(await typed(kind, run))), failures));
      }
      const checkouts = await alternate(live, RUNS, (side) => checkout(side), failures);
      const measured = new Map();
      console.log(`median (p95) of ${RUNS} runs after ${WARM_UP_RUNS} warm-up searches, load average ${load()}`);
      for (const side of sides) {
        const searchFigure = (kind) => `cashier search (${kind}) after the debounce, ${sizeText} products, ${side.engine} (p95)`;
        const checkoutFigure = `cashier checkout to the success dialog, ${sizeText} products, ${side.engine} (p95)`;
        const failure = failures.get(side);
        if (failure) {
          const text = String(failure.message || failure.name || failure);
          const reason = text.split('\n').find((line) => line.trim()) ?? text;
          console.error(failure);
          console.log(`  ${side.engine}: not measured (${reason})`);
          for (const { kind } of SEARCHES) unmeasuredRow(searchFigure(kind), reason);
          unmeasuredRow(checkoutFigure, reason);
          unmeasured += 1;
          continue;
        }
        const figures = {};
        for (const { kind } of SEARCHES) {
          figures[`search ${kind}`] = describe(`${side.engine}, search (${kind})`, searches.get(kind).get(side), SEARCH_DEBOUNCE_MS);
          budgetRow(searchFigure(kind), p95(figures[`search ${kind}`]), BUDGET_MS.search);
        }
        figures.checkout = describe(`${side.engine}, checkout`, checkouts.get(side), 0);
        budgetRow(checkoutFigure, p95(figures.checkout), BUDGET_MS.checkout);
        measured.set(side.engine, figures);
      }
      compareEngines(sizeText, measured);
    } finally {
      for (const side of sides) await side.close().catch(() => {});
    }
  }
} finally {
  await services.stop();
}
console.log(`\nload average at the end ${load()}`);
if (unmeasured > 0) process.exit(1);
