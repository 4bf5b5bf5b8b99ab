// Runs the stand-in services in a child process on free ports, for tests that compare the device's
// answers with the server's (Node environment).
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { URL as NodeURL, fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new NodeURL('../../../../../', import.meta.url));
const START_TIMEOUT_MS = 60_000;

export interface StandIn {
  api: string;
  control(route: string, body?: unknown): Promise<any>;
  requests(email: string): Promise<{ method: string; path: string; body: any; status: number | null }[]>;
  get(route: string, token: string, store: string): Promise<{ status: number; body: any }>;
  stop(): Promise<void>;
}

export async function startStandIn(): Promise<StandIn> {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-parity-'));
  const child: ChildProcess = spawn(
    path.join(ROOT, 'node_modules/.bin/tsx'),
    [
      'local-services/src/main.ts',
      '--test-control',
      '--api-port=0',
      '--auth-port=0',
      '--web-port=0',
      '--web-https-port=0',
      `--data-dir=${dataDir}`,
      '--database=:memory:',
    ],
    { cwd: ROOT, stdio: ['ignore', 'pipe', 'inherit'] },
  );
  const api = await new Promise<string>((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`the stand-in did not start: ${output}`)), START_TIMEOUT_MS);
    child.stdout!.on('data', (chunk: Buffer) => {
      output += chunk.toString();
      const address = /API:\s+(\S+)/.exec(output)?.[1];
      if (address && output.includes('LUMARO_SERVICES_READY')) {
        clearTimeout(timer);
        resolve(address);
      }
    });
    child.once('exit', (code) => reject(new Error(`the stand-in exited with ${code}: ${output}`)));
  });
  return {
    api,
    async control(route, body) {
      const answer = await fetch(`${api}/__control${route}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(body ?? {}),
      });
      if (!answer.ok) throw new Error(`${route}: ${answer.status} ${await answer.text()}`);
      return answer.json();
    },
    async requests(email) {
      const answer = await fetch(`${api}/__control/requests?service=api&user=${encodeURIComponent(email)}`);
      return answer.json();
    },
    async get(route, token, store) {
      const answer = await fetch(`${api}${route}`, {
        headers: { Accept: 'application/json', Authorization: `Bearer ${token}`, 'X-Lumaro-Organization': store },
      });
      return { status: answer.status, body: await answer.json().catch(() => null) };
    },
    stop: () =>
      new Promise<void>((resolve) => {
        child.once('exit', () => {
          rmSync(dataDir, { recursive: true, force: true });
          resolve();
        });
        child.kill('SIGTERM');
      }),
  };
}

// Sends the application's API requests (addressed to the built-in API base) to the stand-in instead.
export function fetchThroughStandIn(standIn: StandIn, apiBase: string): typeof fetch {
  const real = globalThis.fetch;
  return (input, init) => {
    const address = typeof input === 'string' ? input : input instanceof URL ? input.toString() : input.url;
    return real(address.startsWith(apiBase) ? standIn.api + address.slice(apiBase.length) : address, init);
  };
}
