// The two engines a bench page runs in: WebKitGTK (MiniBrowser driven by WebKitWebDriver on a private X
// server and session bus) and Chromium (through playwright-core), each with a way to read its memory.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { CHROMIUM, MINIBROWSER, privateDesktop, START_TIMEOUT_MS } from './privateDesktop';

export { MINIBROWSER };
const SCRIPT_TIMEOUT_MS = 600_000;

export interface Memory {
  // The JS heap after a collection forced now; null where the page's engine gives no such figure
  // (WebKitGTK).
  heap: number | null;
  // The resident set of the page's process; null where it is not known (Chromium's is not ours to read).
  resident: number | null;
}

export interface EngineSession {
  // Calls window.<global>[phase](argument) in the page and gives its answer.
  run<T>(phase: string, argument: unknown): Promise<T>;
  memory(): Promise<Memory>;
  stop(): Promise<void>;
}

async function freePort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  await new Promise((resolve) => server.close(resolve));
  return port;
}

function pageCall(global: string) {
  return `const [phase, argument] = arguments; const done = arguments[arguments.length - 1];
    const start = () => window.${global} ? window.${global}[phase](argument).then(done, (e) => done({ benchError: String(e && e.stack || e) })) : setTimeout(start, 50);
    start();`;
}

function checked<T>(value: T): T {
  const failure = (value as { benchError?: string } | null)?.benchError;
  if (failure) throw new Error(failure);
  return value;
}

// Processes of this session, found by its private runtime folder in their environment.
function sessionProcesses(mark: string): { pid: number; name: string }[] {
  const found: { pid: number; name: string }[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
    try {
      if (!readFileSync(`/proc/${entry}/environ`, 'latin1').includes(mark)) continue;
      found.push({ pid: Number(entry), name: readFileSync(`/proc/${entry}/comm`, 'utf8').trim() });
    } catch {
      // gone meanwhile
    }
  }
  return found;
}

function residentBytes(pid: number): number {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8')
    .split('\n')
    .find((text) => text.startsWith('VmRSS:'));
  return Number(line?.match(/(\d+)/)?.[1] ?? NaN) * 1024;
}

export async function startWebKitGtk(url: string, global: string): Promise<EngineSession> {
  const home = mkdtempSync(path.join(os.tmpdir(), 'lumaro-bench-webkit-'));
  const desktop = privateDesktop(home);
  const { mark, started } = desktop;
  let webProcess: number | null = null;
  const stop = async () => {
    await desktop.endStarted(200);
    // The browser and web processes that the driver started, and anything the bus started.
    for (const { pid } of sessionProcesses(mark)) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
    rmSync(home, { recursive: true, force: true });
  };

  try {
    await desktop.open();
    const port = await freePort();
    started('WebKitWebDriver', [`--port=${port}`], ['ignore', 'ignore', 'ignore']);
    const base = `http://127.0.0.1:${port}`;
    const call = async (method: string, route: string, body?: unknown) => {
      const response = await fetch(base + route, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const json = (await response.json()) as { value: any };
      if (!response.ok) throw new Error(`${route}: ${JSON.stringify(json.value)}`);
      return json.value;
    };
    for (let waited = 0; ; waited += 100) {
      try {
        await call('GET', '/status');
        break;
      } catch (error) {
        if (waited > START_TIMEOUT_MS) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    const session = await call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } },
    });
    const id = session.sessionId as string;
    await call('POST', `/session/${id}/timeouts`, { script: SCRIPT_TIMEOUT_MS });
    await call('POST', `/session/${id}/url`, { url });
    const script = pageCall(global);
    // The page's web process: the largest of this session's once the page holds its data.
    const findWebProcess = () => {
      const candidates = sessionProcesses(mark).filter((entry) => entry.name.startsWith('WebKitWebProces'));
      candidates.sort((a, b) => residentBytes(b.pid) - residentBytes(a.pid));
      webProcess = candidates[0]?.pid ?? null;
      if (webProcess === null) throw new Error('no WebKit web process found');
      return webProcess;
    };
    return {
      run: async (phase, argument) => checked(await call('POST', `/session/${id}/execute/async`, { script, args: [phase, argument] })),
      memory: async () => ({ heap: null, resident: residentBytes(webProcess ?? findWebProcess()) }),
      stop: async () => {
        await call('DELETE', `/session/${id}`).catch(() => undefined);
        await stop();
      },
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

export async function startChromium(url: string, global: string): Promise<EngineSession> {
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(SCRIPT_TIMEOUT_MS);
    await page.goto(url);
    await page.waitForFunction((name) => name in window, global);
    const devtools = await page.context().newCDPSession(page);
    return {
      run: async (phase, argument) =>
        checked(
          await page.evaluate(([name, step, value]) => (window as any)[name as string][step as string](value), [
            global,
            phase,
            argument,
          ] as const),
        ),
      memory: async () => {
        await devtools.send('HeapProfiler.collectGarbage');
        const { usedSize } = await devtools.send('Runtime.getHeapUsage');
        return { heap: usedSize, resident: null };
      },
      stop: () => browser.close(),
    };
  } catch (error) {
    await browser.close();
    throw error;
  }
}
