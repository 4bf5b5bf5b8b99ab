// Google sign-in of the desktop edition through the system browser, across two processes: the
// window sends the user to the web edition's page (the recording opener keeps the address), a
// browser follows the stand-in provider to "Buka Lumaro", and the lumaro: link it offers starts the
// executable again, as the desktop entry does, after the first window was closed: the new window ends
// signed in. (With the first window still open, a later start hands its link to it instead.)
import { chromium, type Browser } from '@playwright/test';
import { randomUUID } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { testPortsFor } from '../../support/printRoad';
import { API_URL, WEB_HOST_URL } from '../../support/services';
import { DesktopApp } from '../support/desktopApp';
import { defaultPath, expect, test } from '../support/fixtures';

const TOKEN_ENTRY = 'lumaro.session.token';
const BROWSER_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--ignore-certificate-errors'];
const FIRST_PAGE_MS = 60_000;

let browser: Browser | null = null;
test.afterEach(async () => {
  await browser?.close();
  browser = null;
});

test('a Google sign-in in the browser signs in the window that its lumaro: link starts', async ({
  app,
  account,
  desktop,
  printer,
  opener,
}) => {
  const stateFile = join(desktop.home, 'config', 'studio.tesk.lumaro', 'oauth-state.txt');
  // A Google account of its own (the service links no existing e-mail account to it), which the
  // store's owner then adds to the store, so the window opens the store's pages.
  const googleEmail = `google-${randomUUID()}@gmail.test`;

  // Process one: the start, which leaves the application waiting with its controls disabled.
  await app.waitForPath('/login', FIRST_PAGE_MS);
  await app.click('Lanjutkan dengan Google');
  await app.waitForText('Pilih akun Google di browser, lalu ketuk Buka Lumaro untuk menyelesaikan login.');
  await expect.poll(() => opener.opened().length).toBe(1);
  const address = new URL(opener.opened()[0]!);
  expect(`${address.origin}${address.pathname}`).toBe(`${WEB_HOST_URL}/auth/desktop-sign-in`);
  const state = address.searchParams.get('state')!;
  expect(state).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  expect(readFileSync(stateFile, 'utf8')).toMatch(new RegExp(`^\\d{10} ${state}$`));
  expect(await app.run('return document.querySelector("button[type=submit]").disabled')).toBe(true);

  // The system browser: the provider's page, then the hand-over with its link.
  browser = await chromium.launch({ executablePath: process.env.LUMARO_CHROMIUM ?? '/usr/bin/chromium', args: BROWSER_ARGS });
  const page = await (await browser.newContext({ ignoreHTTPSErrors: true })).newPage();
  await page.goto(address.toString());
  await expect(page.getByRole('heading', { name: 'Pilih akun Google' })).toBeVisible({ timeout: 30_000 });
  await page.getByLabel('Email').fill(googleEmail);
  await page.getByRole('button', { name: 'Lanjutkan' }).click();
  await expect(page.getByText('Login berhasil', { exact: true })).toBeVisible({ timeout: 30_000 });
  await expect(page.getByText('Ketuk tombol di bawah untuk menyelesaikan login di aplikasi Lumaro.')).toBeVisible();
  const link = (await page.getByRole('link', { name: 'Buka Lumaro' }).getAttribute('href'))!;
  const carried = new URL(link);
  expect(`${carried.protocol}//${carried.host}${carried.pathname}`).toBe('lumaro://oauth/callback');
  expect(carried.searchParams.get('state')).toBe(state);
  const token = carried.searchParams.get('token')!;
  expect(token).toBeTruthy();
  const added = await fetch(`${API_URL}/organizations/${account.storeId}/members`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${account.token}`, 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ email: googleEmail, role: account.role }),
  });
  expect(added.status).toBeLessThan(300);
  // The same address again in this tab never starts a second sign-in.
  await page.goto(address.toString());
  await expect(page.getByText('Login belum tersambung')).toBeVisible();
  await expect(page.getByText('Tutup halaman ini, lalu coba lagi dari aplikasi Lumaro.')).toBeVisible();

  // Process two, started with the link as its only argument once process one was closed.
  await app.stop();
  const second = await DesktopApp.start(desktop, { LUMARO_TEST_PORTS: testPortsFor(printer), LUMARO_TEST_OPENED_URLS: opener.file }, [
    link,
  ]);
  try {
    const pid = second.pid();
    expect(pid).toBeTruthy();
    expect(readFileSync(`/proc/${pid}/cmdline`, 'utf8')).not.toContain(token);
    await second.waitForPath(defaultPath(account.role), FIRST_PAGE_MS);
    expect(desktop.secret(TOKEN_ENTRY)).toBe(token);
    const me = await fetch(`${API_URL}/users/me`, { headers: { Authorization: `Bearer ${token}`, Accept: 'application/json' } });
    expect(((await me.json()) as { email: string }).email).toBe(googleEmail);
    expect(existsSync(stateFile)).toBe(false);
    // The session provider saves the account on this device once it has loaded it.
    await expect.poll(() => desktop.secret('lumaro.native.accounts.v1') ?? '').toContain(googleEmail);
    expect(readFileSync(`/proc/${pid}/cmdline`, 'utf8')).not.toContain(token);
  } catch (error) {
    const shot = await second.screenshot().catch(() => null);
    if (shot) writeFileSync(test.info().outputPath('second-window.png'), shot);
    throw error;
  } finally {
    await second.stop();
  }
});
