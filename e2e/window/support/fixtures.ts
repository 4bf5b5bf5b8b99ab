// The fixtures of the window specs, used like Playwright's own:
//   app          a fresh window of the real executable (new XDG folders, bus and keyring), on its first page
//   signedInApp  the same window after signing in through the form with `account`
//   account      a new account with its store and the products of the `shop` option, in the stand-in services
//   printer      the pseudo-terminal printer that the test build's port list shows the window
//   opener       the URLs the window handed to the system (the recording opener)
//   desktop      the test's own X server, session bus, Secret Service and folders
// A failing test keeps a screenshot of the window and the logs of its processes.
import { test as base, expect } from '@playwright/test';
import { randomUUID } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startPtyPrinter, testPortsFor, type PtyPrinter } from '../../support/printRoad';
import { API_URL } from '../../support/services';
import { DesktopApp } from './desktopApp';
import { DesktopSession } from './desktopSession';
import { captureScreen } from './screenCapture';

export interface ShopOptions {
  role: 'admin' | 'user';
  storeName: string;
  products: Record<string, unknown>[];
}

export interface ShopAccount {
  email: string;
  password: string;
  token: string;
  storeId: string;
  storeName: string;
  role: ShopOptions['role'];
}

export interface Opener {
  file: string;
  opened(): string[];
}

export const DEFAULT_PRODUCTS = [
  { name: 'Kopi Susu', price: 5_000, cogs: 3_000, stock: 20, description: null, bundle_quantity: null, bundle_price: null },
  { name: 'Teh Manis', price: 3_000, cogs: 1_500, stock: 20, description: null, bundle_quantity: null, bundle_price: null },
];

// Where the application sends a role after signing in.
export function defaultPath(role: ShopOptions['role']): string {
  return role === 'admin' ? '/ringkasan' : '/kasir';
}

// The first page waits on the window's start-up and the session check with the sign-in service.
const FIRST_PAGE_MS = 60_000;

export async function signIn(app: DesktopApp, account: ShopAccount): Promise<void> {
  await app.waitForPath('/login', FIRST_PAGE_MS);
  await app.fill('Email', account.email);
  await app.fill('Kata Sandi', account.password);
  await app.click('Masuk');
  await app.waitForPath(defaultPath(account.role));
}

interface WindowFixtures {
  shop: ShopOptions;
  desktop: DesktopSession;
  printer: PtyPrinter;
  opener: Opener;
  app: DesktopApp;
  account: ShopAccount;
  signedInApp: DesktopApp;
}

export const test = base.extend<WindowFixtures>({
  shop: [{ role: 'admin', storeName: 'Toko Jendela', products: DEFAULT_PRODUCTS }, { option: true }],

  desktop: async ({}, use, testInfo) => {
    const logs = testInfo.outputPath('logs');
    mkdirSync(logs, { recursive: true });
    const session = await DesktopSession.start(logs);
    try {
      await use(session);
    } finally {
      await session.stop();
    }
  },

  printer: async ({}, use, testInfo) => {
    const printer = await startPtyPrinter(testInfo.outputPath('printer.bin'));
    try {
      await use(printer);
    } finally {
      await printer.stop();
    }
  },

  opener: async ({ desktop }, use) => {
    const file = join(desktop.home, 'opened-urls');
    await use({ file, opened: () => (existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : []) });
  },

  app: async ({ desktop, printer, opener }, use, testInfo) => {
    const app = await DesktopApp.start(desktop, { LUMARO_TEST_PORTS: testPortsFor(printer), LUMARO_TEST_OPENED_URLS: opener.file });
    try {
      await use(app);
    } finally {
      if (testInfo.status !== testInfo.expectedStatus) {
        const shot = await app.screenshot().catch(() => null);
        if (shot) {
          writeFileSync(testInfo.outputPath('window.png'), shot);
          await testInfo.attach('window', { path: testInfo.outputPath('window.png'), contentType: 'image/png' });
        }
        // What the window's page does not show: other windows, a keyring prompt. The window's own output
        // is in the driver's log, which started it.
        try {
          writeFileSync(testInfo.outputPath('screen.png'), captureScreen(desktop.screenFile));
          await testInfo.attach('screen', { path: testInfo.outputPath('screen.png'), contentType: 'image/png' });
        } catch (error) {
          await testInfo.attach('screen', { body: `no capture of the screen: ${String(error)}`, contentType: 'text/plain' });
        }
        for (const log of readdirSync(desktop.logDir)) {
          await testInfo.attach(log, { path: join(desktop.logDir, log), contentType: 'text/plain' });
        }
      }
      await app.stop();
    }
  },

  account: async ({ shop }, use) => {
    const email = `jendela-${randomUUID()}@toko.test`;
    const password = 'rahasia-jendela-123';
    // A cashier's store has an owner of its own.
    const owner = { email: `pemilik-${randomUUID()}@toko.test`, password, name: 'Pemilik Jendela' };
    const members =
      shop.role === 'admin'
        ? [{ email, role: 'admin' }]
        : [
            { email: owner.email, role: 'admin' },
            { email, role: 'user' },
          ];
    const seeded = await fetch(`${API_URL}/__control/seed`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        fixture: {
          users: [{ email, password, name: 'Kasir Jendela' }, ...(shop.role === 'admin' ? [] : [owner])],
          stores: [{ name: shop.storeName, members, products: shop.products }],
        },
      }),
    });
    if (!seeded.ok) throw new Error(`the shop was not seeded: ${seeded.status} ${await seeded.text()}`);
    const { users, stores } = (await seeded.json()) as { users: { token: string }[]; stores: { id: string }[] };
    await use({ email, password, token: users[0]!.token, storeId: stores[0]!.id, storeName: shop.storeName, role: shop.role });
  },

  signedInApp: async ({ app, account }, use) => {
    await signIn(app, account);
    await use(app);
  },
});

export { expect };
