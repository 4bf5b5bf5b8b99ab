// The desktop edition's start in its real WebKitGTK window (the test build's executable driven
// through WebKitWebDriver), printed beside the Chromium figures of first-render.mjs measured in the
// same run: process start to the first paint of the sign-in page, each start on fresh folders.
// (The cashier's timings in the window are kasir.bench.mjs's, beside Chromium's.)
// Needs build-test/lumaro (scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON). Run from the
// repository root:  npx tsx e2e/bench/window.bench.ts
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServices } from '../support/services';
import { DesktopApp } from '../window/support/desktopApp';
import { DesktopSession } from '../window/support/desktopSession';

const START_RUNS = 7;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const p95 = (values: number[]) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)]!;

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

function chromium(script: string): string {
  const path = fileURLToPath(new URL(script, import.meta.url));
  const run = spawnSync('node', [path], { encoding: 'utf8' });
  return (run.stdout + (run.status === 0 ? '' : `(exit ${run.status}) ${run.stderr.trim().split('\n').at(-1)}`)).trim();
}

const services = await startServices(['--database', ':memory:']);
let figures: string[] = [];
try {
  const starts: number[] = [];
  let unseen = 0;
  for (let run = 0; run < START_RUNS; run += 1) {
    const time = await startToSignIn();
    if (time === null) unseen += 1;
    else starts.push(time);
  }
  figures = [
    `WebKitGTK window (test build, WebKitWebDriver), median (p95)`,
    starts.length
      ? `window: start to the sign-in page's first paint ${median(starts).toFixed(0)} ms (${p95(starts).toFixed(0)}), ` +
        `${starts.length} starts${unseen ? ` (${unseen} painted before the driver could watch)` : ''}`
      : `window: start to the sign-in page's first paint not seen (painted before the driver could watch)`,
  ];
} finally {
  await services.stop();
}
console.log(figures.join('\n'));
// The same run's Chromium figures (the script starts what it needs itself, after the services above stopped).
console.log(`\n${chromium('./first-render.mjs')}`);
