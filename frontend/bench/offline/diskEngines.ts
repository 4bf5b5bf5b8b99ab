// The two engines with on-disk website data, each driven by the page itself: WebKitGTK (MiniBrowser as a
// user runs it, not in automation mode, whose data is kept in memory) on a private X server and session bus,
// and Chromium with a persistent profile. The page takes its phases from the bench server and posts the
// answers back; the bytes each browser's process tree wrote to disk are read from /proc/<pid>/io.
import { mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createReadStream } from 'node:fs';
import { createServer, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { CHROMIUM, MINIBROWSER, privateDesktop } from './privateDesktop';

export { MINIBROWSER };
const PHASE_TIMEOUT_MS = 900_000;
// A waiting page asks again after this long without a phase.
const POLL_MS = 20_000;

export interface DiskSession {
  run<T>(phase: string, argument: unknown): Promise<T>;
  // Bytes the browser's processes have written to disk so far (write_bytes of /proc/<pid>/io, summed).
  writtenBytes(): number;
  stop(): Promise<void>;
}

interface Channel {
  url: string;
  run<T>(phase: string, argument: unknown): Promise<T>;
  close(): void;
}

// The page's side: asks for the next phase, runs window.<global>[phase](argument), posts the answer. A page
// module that failed to load or to run answers every phase with that failure instead of leaving it waiting.
const loadWatch = `<script>window.benchLoadError = null;
addEventListener('error', (event) => { window.benchLoadError = window.benchLoadError || String(event.message || event.type); });
</script>`;
const pageModule = `<script type="module" src="/bench.js" onerror="window.benchLoadError = 'bench.js did not load'"></script>`;
const pageLoop = (global: string) => `<script type="module">
const next = async () => {
  for (;;) {
    const asked = await fetch('/phase', { cache: 'no-store' }).catch(() => null);
    if (!asked || asked.status !== 200) { await new Promise((r) => setTimeout(r, 100)); continue; }
    const { id, phase, argument } = await asked.json();
    let answer;
    try {
      while (!window.${global}) {
        if (window.benchLoadError) throw new Error('the page did not load: ' + window.benchLoadError);
        await new Promise((r) => setTimeout(r, 50));
      }
      answer = { value: await window.${global}[phase](argument) };
    } catch (error) {
      answer = { benchError: [String(error), String((error && error.stack) || '')].join(' ') };
    }
    await fetch('/answer', { method: 'POST', body: JSON.stringify({ id, ...answer }) });
  }
};
next();
</script>`;

// Serves the built page (bench.js and its index) and the phase channel on loopback.
export function serveChannel(dir: string, global: string, desktop: boolean): Promise<Channel> {
  let waitingPage: ServerResponse | null = null;
  const queued: { id: number; phase: string; argument: unknown }[] = [];
  const answers = new Map<number, { resolve: (value: unknown) => void; reject: (error: Error) => void; timer: NodeJS.Timeout }>();
  let nextId = 1;
  const handOut = () => {
    if (!waitingPage || queued.length === 0) return;
    const page = waitingPage;
    waitingPage = null;
    page.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' }).end(JSON.stringify(queued.shift()));
  };
  const server = createServer((request, response) => {
    const route = new URL(request.url ?? '/', 'http://x').pathname;
    if (route === '/phase') {
      waitingPage?.writeHead(204).end();
      waitingPage = response;
      setTimeout(() => {
        if (waitingPage !== response) return;
        waitingPage = null;
        if (!response.headersSent) response.writeHead(204).end();
      }, POLL_MS);
      handOut();
      return;
    }
    if (route === '/answer') {
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => {
        response.writeHead(204).end();
        const answer = JSON.parse(body) as { id: number; value?: unknown; benchError?: string };
        const waiting = answers.get(answer.id);
        if (!waiting) return;
        answers.delete(answer.id);
        clearTimeout(waiting.timer);
        if (answer.benchError) waiting.reject(new Error(answer.benchError));
        else waiting.resolve(answer.value);
      });
      return;
    }
    if (route === '/bench.js') {
      response.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-store' });
      createReadStream(path.join(dir, 'bench.js')).pipe(response);
      return;
    }
    const sign = desktop ? '<script>window.__LUMARO_DESKTOP__ = true;</script>' : '';
    response.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' });
    response.end(`<!doctype html><title>bench</title>${sign}${loadWatch}${pageModule}${pageLoop(global)}`);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({
        url: `http://127.0.0.1:${(server.address() as AddressInfo).port}/`,
        run: <T>(phase: string, argument: unknown) =>
          new Promise<T>((resolveRun, reject) => {
            const id = nextId++;
            const timer = setTimeout(() => reject(new Error(`${phase} took longer than ${PHASE_TIMEOUT_MS / 1000} s`)), PHASE_TIMEOUT_MS);
            answers.set(id, { resolve: resolveRun as (value: unknown) => void, reject, timer });
            queued.push({ id, phase, argument });
            handOut();
          }),
        close: () => {
          if (waitingPage && !waitingPage.headersSent) waitingPage.writeHead(204).end();
          waitingPage = null;
          server.close();
        },
      }),
    ),
  );
}

function parentOf(pid: string): string | null {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
  } catch {
    return null;
  }
}

// The processes that `isRoot` picks and all their descendants.
function processTree(isRoot: (pid: string) => boolean): string[] {
  const all = readdirSync('/proc').filter((entry) => /^\d+$/.test(entry) && Number(entry) !== process.pid);
  const parents = new Map(all.map((pid) => [pid, parentOf(pid)]));
  const inTree = new Set(all.filter(isRoot));
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (!inTree.has(pid) && parent !== null && inTree.has(parent)) {
        inTree.add(pid);
        grown = true;
      }
    }
  }
  return [...inTree];
}

function writeBytes(pids: string[]): number {
  let total = 0;
  for (const pid of pids) {
    try {
      const line = readFileSync(`/proc/${pid}/io`, 'utf8')
        .split('\n')
        .find((text) => text.startsWith('write_bytes:'));
      total += Number(line?.split(':')[1] ?? 0);
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

const readable = (file: string, encoding: BufferEncoding) => {
  try {
    return readFileSync(file, encoding);
  } catch {
    return '';
  }
};

// `home` must be on the disk under test; it is emptied first and removed at the end.
export async function startWebKitGtkOnDisk(channel: Channel, home: string): Promise<DiskSession> {
  rmSync(home, { recursive: true, force: true });
  const desktop = privateDesktop(home);
  const { mark, started } = desktop;
  const tree = () => processTree((pid) => readable(`/proc/${pid}/environ`, 'latin1').includes(mark));
  const stop = async () => {
    await desktop.endStarted(300);
    for (const pid of tree()) {
      try {
        process.kill(Number(pid), 'SIGKILL');
      } catch {
        // already gone
      }
    }
    rmSync(home, { recursive: true, force: true });
  };
  try {
    await desktop.open();
    started(MINIBROWSER, [channel.url], ['ignore', 'ignore', 'ignore']);
    await channel.run('ready', null);
    return { run: channel.run, writtenBytes: () => writeBytes(tree()), stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

export async function startChromiumOnDisk(channel: Channel, profile: string): Promise<DiskSession> {
  rmSync(profile, { recursive: true, force: true });
  mkdirSync(profile, { recursive: true });
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
  const tree = () => processTree((pid) => readable(`/proc/${pid}/cmdline`, 'utf8').includes(`--user-data-dir=${profile}`));
  const stop = async () => {
    await context.close().catch(() => undefined);
    rmSync(profile, { recursive: true, force: true });
  };
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(channel.url);
    await channel.run('ready', null);
    return { run: channel.run, writtenBytes: () => writeBytes(tree()), stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
