// The real executable of a test build in its window, started and driven by WebKitWebDriver
// through its automation mode, with the small set of look-ups and actions the specs share.
import type { ChildProcess } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { By, Capabilities, error as driverError, until, WebDriver, type WebElement } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import type { DesktopSession } from './desktopSession';
import { exited, freePort, waitFor } from './processes';

export const EXECUTABLE = process.env.LUMARO_WINDOW_EXECUTABLE ?? fileURLToPath(new URL('../../../build-test/lumaro', import.meta.url));
export const WEBDRIVER = process.env.LUMARO_WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
export const APP_ORIGIN = 'lumaro-app://localhost';

const DRIVER_START_MS = 10_000;
const DRIVER_ATTEMPTS = 3;
// Below the kernel's ephemeral range (32768 and up): no bind to port 0 and no outgoing connection is
// handed one of these, so between the check and the driver's own bind only a driver can take it, and each
// worker that runs at the same time (Playwright's parallel index) has its own.
const DRIVER_PORT_BASE = 27_100;
const APP_END_MS = 15_000;
// Generous: a shared machine under load starts a window and its services slowly.
const WAIT_MS = 30_000;
const POLL_MS = 50;
const SCREENSHOT_MS = 10_000;

// The port of a test's driver: its worker's own, or one the kernel had free outside a Playwright worker.
function driverPort(attempt: number): Promise<number> {
  const worker = process.env.TEST_PARALLEL_INDEX;
  if (worker === undefined) return freePort();
  return Promise.resolve(DRIVER_PORT_BASE + Number(worker) * DRIVER_ATTEMPTS + attempt - 1);
}

// An XPath string literal for any text.
function literal(text: string): string {
  if (!text.includes("'")) return `'${text}'`;
  if (!text.includes('"')) return `"${text}"`;
  return `concat('${text.split("'").join(`', "'", '`)}')`;
}

// A control named `name`, or one whose name begins with a line that says it (a product card's
// name is its product, price and stock).
function named(name: string): string {
  const text = literal(name);
  return `[normalize-space(.)=${text} or @aria-label=${text} or ./*[1][normalize-space(.)=${text}]]`;
}

// A process that ended but was not reaped yet (a zombie) counts as ended.
function alive(pid: number): boolean {
  try {
    process.kill(pid, 0);
  } catch {
    return false;
  }
  try {
    const stat = readFileSync(join('/proc', String(pid), 'stat'), 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

// The processes whose parent is `parent` (the executable is the driver's child).
function children(parent: number): number[] {
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .filter((entry) => {
      try {
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
        const stat = readFileSync(join('/proc', entry, 'stat'), 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === parent;
      } catch {
        return false;
      }
    })
    .map(Number);
}

function descendants(parent: number): number[] {
  return children(parent).flatMap((child) => [child, ...descendants(child)]);
}

export interface InvokeOutcome {
  ok?: unknown;
  error?: unknown;
}

export class DesktopApp {
  private current: WebDriver | null = null;
  // When the last session was asked for: the driver starts the executable at once (benchmarks).
  sessionRequestedAt = 0;

  private constructor(
    private readonly driverProcess: ChildProcess,
    private readonly driverUrl: string,
    private readonly args: string[],
  ) {}

  // Starts a driver for this test's desktop (its environment plus `env`, which the executable
  // inherits from the driver) and opens the window through it. `args` follow the automation flag,
  // which the executable takes out first: a single `lumaro:` link there is what the desktop entry hands it.
  static async start(session: DesktopSession, env: Record<string, string>, args: string[] = []): Promise<DesktopApp> {
    if (!existsSync(EXECUTABLE)) {
      throw new Error(`${EXECUTABLE} is missing: build it with scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON`);
    }
    for (let attempt = 1; ; attempt += 1) {
      const port = await driverPort(attempt);
      const driver = session.spawn('webdriver', WEBDRIVER, [`--port=${port}`], { stdio: ['ignore', 'pipe', 'pipe'], env });
      const app = new DesktopApp(driver, `http://127.0.0.1:${port}`, args);
      try {
        // Ready, not merely answering: a driver that still holds a session answers with ready false.
        await waitFor(
          async () => {
            if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with code ${driver.exitCode}`);
            return app.driverReady();
          },
          DRIVER_START_MS,
          'WebKitWebDriver',
        );
      } catch (error) {
        driver.kill('SIGTERM');
        await exited(driver);
        if (attempt >= DRIVER_ATTEMPTS) throw error;
        continue;
      }
      await app.connect();
      return app;
    }
  }

  get driver(): WebDriver {
    if (!this.current) throw new Error('the window is not running');
    return this.current;
  }

  private async connect() {
    const capabilities = new Capabilities({
      browserName: 'lumaro',
      'webkitgtk:browserOptions': { binary: EXECUTABLE, args: ['--automation', ...this.args] },
    });
    this.sessionRequestedAt = Date.now();
    const driver = WebDriver.createSession(new Executor(new HttpClient(this.driverUrl)), capabilities);
    await driver.getSession();
    this.current = driver;
  }

  // The executable's process id while it runs.
  pid(): number | null {
    const pid = this.driverProcess.pid;
    return pid ? (children(pid).find((child) => alive(child)) ?? null) : null;
  }

  // Ends the session, which closes the window and so ends the process as a user closing it
  // would (unless it was killed already), then starts the executable anew on the same folders and keyring.
  async restart(): Promise<void> {
    if (this.current) await this.close();
    await this.connect();
  }

  // Ends the executable and its web processes at once, as a crash or a power cut would: nothing of the
  // page gets to finish. `restart` starts it again.
  async kill(): Promise<void> {
    const pid = this.pid();
    if (!pid) throw new Error('the window is not running');
    const all = [pid, ...descendants(pid)];
    for (const each of all) process.kill(each, 'SIGKILL');
    await waitFor(() => all.every((each) => !alive(each)), APP_END_MS, 'the end of the killed executable');
    const driver = this.current;
    this.current = null;
    // The session's browser is gone; the driver only has to let the session go, which it may also do by
    // itself a moment later: a new session asked for before that would be taken down with the old one.
    await driver?.quit().catch(() => undefined);
    await waitFor(() => this.driverReady(), APP_END_MS, 'the driver taking a new session');
  }

  private driverReady(): Promise<boolean> {
    return fetch(`${this.driverUrl}/status`).then(
      async (answer) => ((await answer.json()) as { value?: { ready?: boolean } }).value?.ready === true,
      () => false,
    );
  }

  async close(): Promise<void> {
    const pid = this.pid();
    const driver = this.current;
    this.current = null;
    await driver?.quit();
    if (pid) await waitFor(() => !alive(pid), APP_END_MS, 'the end of the executable');
  }

  // Ends the window and the driver, by force when the window does not close: a driver that
  // ends on its own leaves its browser running.
  async stop(): Promise<void> {
    const pid = this.pid();
    try {
      await this.close();
    } catch {
      if (pid && alive(pid)) process.kill(pid, 'SIGKILL');
    }
    this.driverProcess.kill('SIGTERM');
    await exited(this.driverProcess);
  }

  // Loads a path of the application's own origin, as a reload on that address would.
  async open(path: string): Promise<void> {
    await this.driver.get(`${APP_ORIGIN}${path}`);
  }

  async run<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.driver.executeScript<T>(script, ...args);
  }

  // Polls a script expression in the page until it is truthy; answers its value. A session the driver let
  // go does not come back: that ends the wait at once, with the driver's reason and whether the window's
  // process still runs (gone: the executable ended; running: the driver lost its connection to it).
  async until<T>(expression: string, what: string, timeoutMs = WAIT_MS): Promise<T> {
    const deadline = Date.now() + timeoutMs;
    let last: unknown;
    for (;;) {
      try {
        last = await this.run(`return (${expression});`);
        if (last) return last as T;
      } catch (error) {
        if (error instanceof driverError.NoSuchSessionError) throw this.sessionLost(what, error);
        last = error;
      }
      if (Date.now() > deadline) {
        const where = await this.run<string>('return location.href').catch(() => '?');
        throw new Error(`${what}: not so within ${timeoutMs} ms (at ${where}; last ${String(last)})`);
      }
      await new Promise((resolve) => setTimeout(resolve, POLL_MS));
    }
  }

  private sessionLost(what: string, error: Error): Error {
    const pid = this.pid();
    const window = pid ? `the window's process ${pid} still runs` : "the window's process has ended";
    const since = Date.now() - this.sessionRequestedAt;
    return new Error(`${what}: the driver let the session go ${since} ms after it was asked for (${window}): ${String(error)}`);
  }

  path(): Promise<string> {
    return this.run('return location.pathname');
  }

  async waitForPath(path: string, timeoutMs?: number): Promise<void> {
    await this.until(`location.pathname === ${JSON.stringify(path)}`, `the window on ${path}`, timeoutMs);
  }

  async waitForText(text: string, timeoutMs?: number): Promise<void> {
    await this.until(`document.body.innerText.includes(${JSON.stringify(text)})`, `the text "${text}"`, timeoutMs);
  }

  async find(xpath: string, what = xpath): Promise<WebElement> {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
      try {
        const element = await this.driver.wait(until.elementLocated(By.xpath(xpath)), Math.max(deadline - Date.now(), POLL_MS));
        await this.driver.wait(until.elementIsVisible(element), Math.max(deadline - Date.now(), POLL_MS));
        return element;
      } catch (error) {
        // The page rendered the element anew while it was being looked at: look again.
        const gone = error instanceof driverError.StaleElementReferenceError || error instanceof driverError.NoSuchElementError;
        if (!gone || Date.now() > deadline) throw new Error(`${what} was not shown: ${(error as Error).message}`);
      }
    }
  }

  // A button by its text or accessible label; `within` narrows it to an element's subtree (an XPath).
  button(name: string, within = ''): Promise<WebElement> {
    return this.find(`${within}//*[self::button or @role='button']${named(name)}`, `the button "${name}"`);
  }

  // A text field by its accessible label or placeholder.
  field(label: string): Promise<WebElement> {
    const text = literal(label);
    return this.find(
      `(//input|//textarea)[@aria-label=${text} or @placeholder=${text}] | //*[@aria-label=${text}]//input`,
      `the field "${label}"`,
    );
  }

  // Clicks as a user would, once the button takes the click: while an overlay that is leaving
  // (a closing dialog) still covers it, or the page has just rendered it anew, it tries again.
  async click(name: string, within = ''): Promise<void> {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
      try {
        const button = await this.button(name, within);
        await this.driver.wait(until.elementIsEnabled(button), WAIT_MS);
        await button.click();
        return;
      } catch (error) {
        // A node the page replaced between finding and clicking is reported stale, or not found; a dialog
        // still coming in (slowly, on a loaded machine) does not take clicks yet.
        const retry =
          error instanceof driverError.ElementClickInterceptedError ||
          error instanceof driverError.StaleElementReferenceError ||
          error instanceof driverError.NoSuchElementError ||
          error instanceof driverError.ElementNotInteractableError;
        if (!retry || Date.now() > deadline) throw error;
        await new Promise((resolve) => setTimeout(resolve, POLL_MS));
      }
    }
  }

  // Replaces the field's text by typing, as a user would (key events reach the page's handlers).
  async fill(label: string, value: string): Promise<void> {
    const field = await this.field(label);
    if (await field.getAttribute('value')) await field.clear();
    await field.sendKeys(value);
  }

  // A call of the shell's script interface from the page shown now.
  invoke(command: string, args?: Record<string, unknown>): Promise<InvokeOutcome> {
    return this.driver.executeAsyncScript<InvokeOutcome>(
      `const [command, args, done] = arguments;
       window.__LUMARO__.invoke(command, args ?? undefined).then(
         (value) => done({ ok: value === undefined ? null : value }),
         (error) => done({ error: error instanceof Error ? error.message : error }));`,
      command,
      args ?? null,
    );
  }

  // The window's page as it is shown; fails rather than waits past `timeoutMs`.
  async screenshot(timeoutMs = SCREENSHOT_MS): Promise<Buffer> {
    let timer: NodeJS.Timeout | undefined;
    const late = new Promise<never>((_, reject) => {
      timer = setTimeout(() => reject(new Error(`no screenshot within ${timeoutMs} ms`)), timeoutMs);
    });
    try {
      return Buffer.from(await Promise.race([this.driver.takeScreenshot(), late]), 'base64');
    } finally {
      clearTimeout(timer);
    }
  }
}
