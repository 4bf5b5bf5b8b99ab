import { defineConfig } from '@playwright/test';

// The desktop edition in its real window: each test runs the test build's executable under its
// own X server, session bus and keyring, driven through WebKitWebDriver (support/fixtures.ts).
export default defineConfig({
  testDir: './specs',
  globalSetup: './support/globalSetup.ts',
  outputDir: '../test-results/window',
  fullyParallel: true,
  // A window with its web and network processes takes about 400 MiB and a good part of a core.
  workers: Number(process.env.LUMARO_WINDOW_WORKERS ?? 2),
  // One more run in CI, where a test that passes only then is reported as flaky rather than hidden.
  retries: process.env.CI ? 1 : 0,
  timeout: 180_000,
  expect: { timeout: 10_000 },
  reporter: [['list']],
});
