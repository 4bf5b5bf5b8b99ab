// The two engines with on-disk website data, each driven by the page itself: WebKitGTK (MiniBrowser as a
// user runs it, not in automation mode, whose data is kept in memory) on a private X server and session bus,
// and Chromium with a persistent profile. The page takes its phases from the bench server and posts the
// answers back; the bytes each browser's process tree wrote to disk are read from /proc/<pid>/io.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createReadStream } from 'node:fs';
import { createServer, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const CHROMIUM = '/usr/bin/chromium';
const START_TIMEOUT_MS = 15_000;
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

function firstLine(stream: NodeJS.ReadableStream, child: ChildProcess, what: string): Promise<string> {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start`)), START_TIMEOUT_MS);
    stream.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(text.slice(0, text.indexOf('\n')).trim());
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited with code ${code}`));
    });
  });
}

// `home` must be on the disk under test; it is emptied first and removed at the end.
export async function startWebKitGtkOnDisk(channel: Channel, home: string): Promise<DiskSession> {
  rmSync(home, { recursive: true, force: true });
  const folder = (name: string) => {
    const dir = path.join(home, name);
    mkdirSync(dir, { recursive: true, mode: 0o700 });
    return dir;
  };
  const runtime = folder('runtime');
  const mark = `XDG_RUNTIME_DIR=${runtime}\0`;
  const env: NodeJS.ProcessEnv = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: folder('home'),
    XDG_RUNTIME_DIR: runtime,
    XDG_DATA_HOME: folder('data'),
    XDG_CACHE_HOME: folder('cache'),
    XDG_CONFIG_HOME: folder('config'),
    NO_AT_BRIDGE: '1',
    GIO_USE_NETWORK_MONITOR: 'base',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  const children: ChildProcess[] = [];
  const started = (command: string, args: string[], stdio: ('ignore' | 'pipe')[]) => {
    const child = spawn(command, args, { env, stdio });
    children.push(child);
    return child;
  };
  const tree = () => processTree((pid) => readable(`/proc/${pid}/environ`, 'latin1').includes(mark));
  const stop = async () => {
    for (const child of [...children].reverse()) if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await new Promise((resolve) => setTimeout(resolve, 300));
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
    const xvfb = started(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
      ['ignore', 'ignore', 'ignore', 'pipe'],
    );
    env.DISPLAY = `:${await firstLine(xvfb.stdio[3] as NodeJS.ReadableStream, xvfb, 'Xvfb')}`;
    const bus = started('dbus-daemon', ['--session', '--nofork', '--print-address=1'], ['ignore', 'pipe', 'ignore']);
    env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus.stdout!, bus, 'the session bus');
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
