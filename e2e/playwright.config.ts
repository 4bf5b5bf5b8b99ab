import { defineConfig } from '@playwright/test';
import { availableParallelism } from 'node:os';
import type { EditionOptions } from './support/fixtures';
import { DIST_HOST_URL } from './support/distHost';

// Debian's Chromium only: a browser download is never attempted.
const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--ignore-certificate-errors',
];

export default defineConfig<EditionOptions>({
  testDir: './specs',
  globalSetup: './support/globalSetup.ts',
  fullyParallel: true,
  // CI machines vary: one worker for every two cores, between two and four.
  workers: process.env.CI ? Math.min(4, Math.max(2, Math.floor(availableParallelism() / 2))) : 4,
  // One more run in CI, where a test that passes only then is reported as flaky rather than hidden.
  retries: process.env.CI ? 1 : 0,
  timeout: 30_000,
  expect: { timeout: 5_000 },
  reporter: [['list']],
  use: {
    baseURL: DIST_HOST_URL,
    ignoreHTTPSErrors: true,
    launchOptions: {
      executablePath: process.env.LUMARO_CHROMIUM ?? '/usr/bin/chromium',
      args: CHROMIUM_ARGS,
    },
    trace: 'off',
  },
  projects: [
    { name: 'web', use: { browserName: 'chromium', edition: 'web' } },
    { name: 'shell', use: { browserName: 'chromium', edition: 'shell' } },
  ],
});
