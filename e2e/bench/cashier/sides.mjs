// The two engines the cashier benchmark drives through the same steps: the web edition in Debian's
// Chromium (Playwright) and the desktop edition in its real WebKitGTK window (the test build through
// WebKitWebDriver, with the real-window layer of e2e/window/support). Each side answers the same calls.
import { launchChromium } from '../chromium.mjs';
import { openDesktopWindow } from '../desktopWindow.mjs';
import { readProbe } from './probe.mjs';

const WEB = 'http://localhost:4321';
export const CHROMIUM = 'Chromium, web edition';
export const WINDOW = 'WebKitGTK window, desktop edition';
const PROBE_WAIT_MS = 30_000;
// The timing is taken in the page; each poll is a script the driver runs on the page's main thread, which
// would share the timed interval with the page's own work (every 5 ms that was about 20 scripts a search,
// heavier through WebDriver), so the driver asks seldom: the figure does not depend on when it asks.
const POLL_MS = 100;

// The desktop edition downloads the store's copy by itself after the sign-in, 100 rows a request, on the page's
// thread; at 100,000 products that takes minutes, once per device. A cashier meets the screen with the copy ready
// on every day after the first, and Chromium's web edition keeps none: the window is measured once the cashier
// page no longer says that the copy is being downloaded or missing.
const COPY_TEXTS = ['Mengunduh data offline toko…', 'Data offline belum siap'];
const COPY_WAIT_MS = 15 * 60_000;
const COPY_POLL_MS = 1_000;

const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

async function pollProbe(read) {
  const deadline = Date.now() + PROBE_WAIT_MS;
  for (;;) {
    const result = await read();
    if (result) return result;
    if (Date.now() > deadline) throw new Error(`no timing within ${PROBE_WAIT_MS} ms`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

export async function chromiumSide(user) {
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1280, height: 800 } });
    const answer = await context.request.post(`${WEB}/auth/sign-in/email`, { data: user, headers: { Origin: WEB } });
    if (!answer.ok()) throw new Error(`sign-in failed: ${answer.status()}`);
    const page = await context.newPage();
    await page.goto(`${WEB}/kasir`);
    // A card's name is its product, price and stock.
    const card = (name) => page.getByRole('button', { name: new RegExp(`^${escaped(name)}\\s+Rp`) });
    return {
      engine: CHROMIUM,
      call: (fn, arg = {}) => page.evaluate(fn, arg),
      probe: () => pollProbe(() => page.evaluate(readProbe)),
      waitForCard: (name) => card(name).waitFor(),
      clickCard: (name) => card(name).click(),
      clickButton: (name) => page.getByRole('button', { name, exact: true }).click(),
      waitForText: (text) => page.getByText(text, { exact: true }).waitFor(),
      close: () => browser.close(),
    };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

export async function windowSide(account) {
  const { app, call, close } = await openDesktopWindow(account, '/kasir');
  try {
    // The catalogue's heading comes with the page, and the notice with it.
    await app.waitForText('Daftar Produk');
    // Asked seldom: each question is a script on the thread the download uses.
    const started = Date.now();
    const deadline = started + COPY_WAIT_MS;
    while (await call(({ texts }) => texts.some((text) => document.body.innerText.includes(text)), { texts: COPY_TEXTS })) {
      if (Date.now() > deadline) throw new Error(`the window's copy of the store is not ready within ${COPY_WAIT_MS} ms`);
      await new Promise((resolve) => setTimeout(resolve, COPY_POLL_MS));
    }
    console.log(`  the window's copy of the store was ready after ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } catch (error) {
    await close();
    throw error;
  }
  return {
    engine: WINDOW,
    call,
    probe: () => pollProbe(() => call(readProbe)),
    waitForCard: (name) => app.button(name),
    clickCard: (name) => app.click(name),
    clickButton: (name) => app.click(name),
    waitForText: (text) => app.waitForText(text),
    close,
  };
}
