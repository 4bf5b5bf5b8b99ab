// Runs the services in-process on free ports with a throwaway database, for the tests.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import type { Fixture, SeededShop } from '../seed/fixture.js';
import { startServices, type RunningServices } from '../services.js';
import { request, type Answer, type RequestOptions } from './http.js';

const CONTROL_TIMEOUT_MS = 60_000;

export interface TestServices {
  urls: RunningServices['urls'];
  ownKey: RunningServices['ownKey'];
  webRoot: string;
  reset(fixture?: Fixture): Promise<SeededShop>;
  control(method: string, route: string, body?: unknown): Promise<Answer>;
  api(method: string, route: string, token: string | null, options?: RequestOptions & { store?: string }): Promise<Answer>;
  close(): Promise<void>;
}

export async function startTestServices(): Promise<TestServices> {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-services-'));
  const webRoot = path.join(dataDir, 'web');
  const services = await startServices({
    apiPort: 0,
    authPort: 0,
    webPort: 0,
    webHttpsPort: 0,
    dataDir,
    database: ':memory:',
    webRoot,
    seedDemo: false,
    testControl: true,
  });
  // A reset hashes the fixture's new passwords, which is slow on purpose and slower still on a busy machine.
  const control = (method: string, route: string, body?: unknown) =>
    request(method, `${services.urls.api}/__control${route}`, { body, timeoutMs: CONTROL_TIMEOUT_MS });
  return {
    urls: services.urls,
    ownKey: services.ownKey,
    webRoot,
    control,
    async reset(fixture?: Fixture) {
      const answer = await control('POST', '/reset', { keep_accounts: true, ...(fixture ? { fixture } : {}) });
      if (answer.status !== 200) throw new Error(`reset failed: ${answer.text}`);
      return answer.json.seeded ?? { users: [], stores: [] };
    },
    api(method, route, token, options = {}) {
      const headers: Record<string, string> = { accept: 'application/json', ...options.headers };
      if (token) headers.authorization = `Bearer ${token}`;
      if (options.store) headers['x-lumaro-organization'] = options.store;
      return request(method, `${services.urls.api}${route}`, { ...options, headers });
    },
    async close() {
      await services.close();
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

export function writeWebFixture(root: string, files: Record<string, string>): void {
  for (const [name, content] of Object.entries(files)) {
    const file = path.join(root, name);
    mkdirSync(path.dirname(file), { recursive: true });
    writeFileSync(file, content);
  }
}
