// What the benchmarks that time both editions share: the stand-in services and their seeded shop, the web
// edition signed in in Debian's Chromium, polling a page for its timing, runs taken in turns, and the
// figures of the window against Chromium.
import { tsImport } from 'tsx/esm/api';
import { benchRow, unmeasuredRow } from './benchRow.mjs';
import { launchChromium } from './chromium.mjs';

const { API_URL, startServices } = await tsImport('../support/services.ts', import.meta.url);
export { API_URL };

export const WEB = 'http://localhost:4321';
// A page's timings are read by polling; seldom, since each read is a script on the page's main thread.
export const POLL_MS = 100;
export const WAIT_MS = 30_000;

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export const p95 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)];

// Starts the services on an empty database, runs `body` and stops them; `body` answers how many sides went
// unmeasured, and any makes the benchmark exit with 1.
export async function withServices(body) {
  const services = await startServices(['--database', ':memory:']);
  let unmeasured = 0;
  try {
    unmeasured = await body();
  } finally {
    await services.stop();
  }
  if (unmeasured > 0) process.exit(1);
}

// Replaces the services' data with `fixture`; answers what was seeded (users with their tokens, stores).
export async function seedShop(fixture) {
  const seeded = await fetch(`${API_URL}/__control/reset`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ fixture }),
  });
  if (!seeded.ok) throw new Error(`seeding failed: ${seeded.status} ${await seeded.text()}`);
  return (await seeded.json()).seeded;
}

// The web edition signed in as `user` on `path`; `contextOptions` are added to the browser context's.
export async function openWebPage(user, path, contextOptions = {}) {
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1280, height: 800 }, ...contextOptions });
    const answer = await context.request.post(`${WEB}/auth/sign-in/email`, { data: user, headers: { Origin: WEB } });
    if (!answer.ok()) throw new Error(`sign-in failed: ${answer.status()}`);
    const page = await context.newPage();
    await page.goto(`${WEB}${path}`);
    return { context, page, call: (fn, arg = {}) => page.evaluate(fn, arg), close: () => browser.close() };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

// Calls `read` in the page until it answers something (null, false and undefined are "not yet").
export async function poll(side, read, arg, what, waitMs = WAIT_MS) {
  const deadline = Date.now() + waitMs;
  for (;;) {
    const value = await side.call(read, arg);
    if (value !== null && value !== false && value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${waitMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Opens each side and prepares it; `label` of each opener goes into its entry, with the side and what
// `prepare` answers, or with the failure that kept it from being measured.
export async function openSides(openers, prepare) {
  const sides = [];
  for (const [label, open] of openers) {
    try {
      const side = await open();
      sides.push({ ...label, side, ...(await prepare(side)) });
    } catch (error) {
      sides.push({ ...label, failure: error });
    }
  }
  return sides;
}

// Runs `step` on each side still measured, the first side swapping each run so that both engines meet the
// same load; a side whose step fails is measured no further.
export async function inTurn(sides, run, step) {
  for (const entry of run % 2 ? [...sides].reverse() : sides) {
    if (entry.failure) continue;
    try {
      await step(entry);
    } catch (error) {
      entry.failure = error;
    }
  }
}

// A side that was not measured: said on the console and as a row, by the first line of its failure.
export function notMeasured(name, figure, failure) {
  const reason = String(failure.message ?? failure).split('\n')[0];
  console.log(`${name}: not measured (${reason})`);
  unmeasuredRow(figure, reason);
}

// Each figure of the window's medians beside Chromium's of the same run, where both sides were measured:
// `figures` are [key, what] pairs, `shown` writes a median.
export function againstChromiumRows(windowMedians, chromiumMedians, figures, n, shown = (value) => `${value.toFixed(0)} ms`) {
  if (!windowMedians || !chromiumMedians) return;
  for (const [key, what] of figures) {
    if (windowMedians[key] === null || chromiumMedians[key] === null) continue;
    benchRow({
      figure: `${what}, WebKitGTK window against Chromium (median)`,
      value: shown(windowMedians[key]),
      reference: `${shown(chromiumMedians[key])} Chromium, same run`,
      ratio: windowMedians[key] / chromiumMedians[key],
      goal: '',
      met: null,
      n,
    });
  }
}
