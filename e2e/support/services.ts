// Starts the local stand-in services (shop API, sign-in service, web host) for a spec file.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { connect } from 'node:net';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const SERVICES_ENTRY = fileURLToPath(new URL('../../local-services/src/main.ts', import.meta.url));

export const WEB_HOST_URL = 'http://localhost:4321';
export const API_URL = 'http://localhost:4322';
export const AUTH_BASE = 'https://localhost:4323/api/auth';
const PORTS = [4321, 4322, 4323];
const START_TIMEOUT_MS = 20_000;
const POLL_MS = 100;

export const SERVICES_MISSING =
  'the local stand-in services are not on this branch yet (local-services/src/main.ts is absent)';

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
    if (child.exitCode !== null) throw new Error(`local services exited with code ${child.exitCode}`);
    const open = await Promise.all(PORTS.map(portOpen));
    if (open.every(Boolean)) return;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  throw new Error(`local services did not open ports ${PORTS.join(', ')} within ${START_TIMEOUT_MS} ms`);
}

// The one place that starts the services; `options` are passed after `--test-control`.
export async function startServices(options: string[] = []): Promise<RunningServices> {
  const child = spawn('npm', ['start', '-w', 'local-services', '--', '--test-control', ...options], {
    cwd: ROOT,
    stdio: ['ignore', 'inherit', 'inherit'],
    detached: true,
  });
  try {
    await waitForPorts(child);
  } catch (error) {
    if (child.pid) process.kill(-child.pid, 'SIGTERM');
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
