// Starts the local stand-in services (shop API, sign-in service, web host) for a test run.
import type { APIRequestContext, Page } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { connect } from 'node:net';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const SERVICES_ENTRY = fileURLToPath(new URL('../../local-services/src/main.ts', import.meta.url));

export const WEB_HOST_URL = 'http://localhost:4321';
// The test process's own calls use the numeric loopback address: Playwright's request context looks a
// name up for IPv6 as well as IPv4, and where no resolver answers for "localhost" over IPv6 (a network
// namespace without one) every new connection first waits out that lookup, ten seconds.
export const API_URL = 'http://127.0.0.1:4322';
export const AUTH_BASE = 'https://localhost:4323/api/auth';
const PORTS = [4321, 4322, 4323];
// Generous: on a loaded machine the services take a while to open their ports.
const START_TIMEOUT_MS = 60_000;
const POLL_MS = 100;

export const SERVICES_MISSING = 'the local stand-in services are not on this branch yet (local-services/src/main.ts is absent)';

export function servicesAvailable(): boolean {
  return existsSync(SERVICES_ENTRY);
}

export interface RunningServices {
  stop(): Promise<void>;
}

function portOpen(port: number): Promise<boolean> {
  return new Promise((resolve) => {
    const socket = connect({ port, host: '127.0.0.1' });
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

async function waitForPorts(child: ChildProcess): Promise<void> {
  const deadline = Date.now() + START_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new ExitedEarly(`local services exited with code ${child.exitCode}`);
    const open = await Promise.all(PORTS.map(portOpen));
    if (open.every(Boolean)) return;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  throw new Error(`local services did not open ports ${PORTS.join(', ')} within ${START_TIMEOUT_MS} ms`);
}

// A port a suite that just ended still holds for a moment (its last sockets closing) makes the services
// exit at once; they are started again a few times before that counts as a failure.
const START_ATTEMPTS = 6;
const RESTART_PAUSE_MS = 5_000;

class ExitedEarly extends Error {}

// The one place that starts the services; `options` are passed after `--test-control`.
export async function startServices(options: string[] = []): Promise<RunningServices> {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await startOnce(options);
    } catch (error) {
      if (!(error instanceof ExitedEarly) || attempt === START_ATTEMPTS) throw error;
      await new Promise((resolve) => setTimeout(resolve, RESTART_PAUSE_MS));
    }
  }
}

async function startOnce(options: string[]): Promise<RunningServices> {
  const taken = (await Promise.all(PORTS.map(async (port) => ((await portOpen(port)) ? port : null)))).filter((port) => port !== null);
  if (taken.length > 0) throw new Error(`ports ${taken.join(', ')} are taken: are other local services still running?`);
  const child = spawn('npm', ['start', '-w', 'local-services', '--', '--test-control', ...options], {
    cwd: ROOT,
    stdio: ['ignore', 'inherit', 'inherit'],
    detached: true,
  });
  try {
    await waitForPorts(child);
  } catch (error) {
    // The group may be gone already (the services ended on a taken port): the cause is the error to tell.
    try {
      if (child.pid) process.kill(-child.pid, 'SIGTERM');
    } catch {
      // nothing left to end
    }
    throw error;
  }
  return {
    stop: () =>
      new Promise<void>((resolve) => {
        if (child.exitCode !== null || !child.pid) return resolve();
        child.once('exit', () => resolve());
        process.kill(-child.pid, 'SIGTERM');
      }),
  };
}

// Gives a signed-up account its first store, so the application opens its pages rather than the setup wizard.
export async function createStore(request: APIRequestContext, token: string, name = 'Toko Uji'): Promise<string> {
  const answer = await request.post(`${API_URL}/organizations`, {
    data: { name },
    headers: { Authorization: `Bearer ${token}`, Accept: 'application/json' },
  });
  if (!answer.ok()) throw new Error(`store not created: ${answer.status()} ${await answer.text()}`);
  return ((await answer.json()) as { id: string }).id;
}

// Calls the sign-in service from inside the page, as the application's own sign-in does: the shell edition
// reaches the service cross-site, where the browser keeps only the partitioned cookie the service sets for
// such calls, so a call from the test process would leave the page without a session.
export async function callSignIn(
  page: Page,
  edition: string,
  path: string,
  body: Record<string, unknown> = {},
): Promise<{ status: number; body: any }> {
  if (page.url() === 'about:blank') await page.goto('/login');
  const url = edition === 'shell' ? `${AUTH_BASE}${path}` : `${new URL(page.url()).origin}/auth${path}`;
  return page.evaluate(
    async ([target, data]) => {
      const answer = await fetch(target, {
        method: 'POST',
        credentials: 'include',
        headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
        body: JSON.stringify(data),
      });
      return { status: answer.status, body: await answer.json().catch(() => null) };
    },
    [url, body] as const,
  );
}
