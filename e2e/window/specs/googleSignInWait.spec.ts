// The sign-in page of the real window while a Google sign-in has no return yet: the wait can be
// cancelled and started again without a reload, and the link a process was started with is handed to
// the page once, so the sign-in page opened again never replays it.
import { randomUUID } from 'node:crypto';
import { testPortsFor } from '../../support/printRoad';
import { DesktopApp } from '../support/desktopApp';
import { expect, test } from '../support/fixtures';

const BROWSER_OPENED = 'Pilih akun Google di browser, lalu ketuk Buka Lumaro untuk menyelesaikan login.';
const LINK_NOT_VERIFIED = 'Login Google tidak dapat diverifikasi. Silakan coba lagi.';
const FIRST_PAGE_MS = 60_000;
// Long enough for the page to register its link intake and read the start link.
const INTAKE_SETTLE_MS = 3_000;

const submitDisabled = (app: DesktopApp) => app.run<boolean>('return document.querySelector("button[type=submit]").disabled');

test('a Google sign-in left waiting is cancelled and started again without a reload', async ({ app, opener }) => {
  await app.waitForPath('/login', FIRST_PAGE_MS);
  await app.click('Lanjutkan dengan Google');
  await app.waitForText(BROWSER_OPENED);
  expect(await submitDisabled(app)).toBe(true);

  await app.click('Batalkan');
  await app.until('!document.body.innerText.includes("Batalkan")', 'the wait ended');
  expect(await submitDisabled(app)).toBe(false);

  await app.click('Lanjutkan dengan Google');
  await app.waitForText(BROWSER_OPENED);
  await expect.poll(() => opener.opened().length).toBe(2);
  const [first, second] = opener.opened().map((url) => new URL(url).searchParams.get('state'));
  expect(second).not.toBe(first);
});

test('the link a process started with reaches the sign-in page once, not again when it opens anew', async ({
  desktop,
  printer,
  opener,
}) => {
  const link = `lumaro://oauth/callback?token=tok-old&state=${randomUUID()}`;
  const started = await DesktopApp.start(desktop, { LUMARO_TEST_PORTS: testPortsFor(printer), LUMARO_TEST_OPENED_URLS: opener.file }, [
    link,
  ]);
  try {
    await started.waitForPath('/login', FIRST_PAGE_MS);
    // No sign-in waits for that state: the page says so once.
    await started.waitForText(LINK_NOT_VERIFIED);

    await started.open('/login');
    await started.waitForText('Lanjutkan dengan Google');
    await new Promise((resolve) => setTimeout(resolve, INTAKE_SETTLE_MS));
    expect(await started.run<string>('return document.body.innerText')).not.toContain(LINK_NOT_VERIFIED);
    expect(await submitDisabled(started)).toBe(false);
  } finally {
    await started.stop();
  }
});
