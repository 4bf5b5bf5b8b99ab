import { expect, test } from '../support/fixtures';
import { LAYOUTS } from '../support/shopWorld';
import { openWorld, screenshotBothThemes } from './appshellSupport';

test.describe.configure({ timeout: 90_000 });

// Lets answers already on their way reach the page while its clock stands still.
const settle = (page: import('@playwright/test').Page) => page.waitForTimeout(300);

// Time stands still until a test moves it on.
async function pausedClock(page: import('@playwright/test').Page) {
  await page.clock.install({ time: new Date('2025-03-01T08:00:00Z') });
  await page.clock.pauseAt(new Date('2025-03-01T08:00:01Z'));
}

test.describe('sign-in page', () => {
  test.use({ viewport: LAYOUTS[0].viewport });

  test('an error in the address is shown and the address becomes /login', async ({ page, context, baseURL, shell, edition }, testInfo) => {
    test.skip(edition !== 'web', 'the query is read by the web edition');
    await openWorld(context, baseURL!, shell);
    await page.goto('/login?error=Akses%20ditolak');
    await expect(page.getByRole('alert')).toContainText('Kesalahan');
    await expect(page.getByRole('alert')).toContainText('Akses ditolak');
    await expect(page).toHaveURL(/\/login$/);
    await screenshotBothThemes(page, testInfo, 'login-error');
  });

  test('a return whose session never arrives reads it four times, then fails', async ({ page, context, baseURL, shell, edition }) => {
    test.skip(edition !== 'web', 'the query is read by the web edition');
    const world = await openWorld(context, baseURL!, shell);
    await pausedClock(page);
    await page.goto('/login?code=abc');
    await expect(page.getByRole('status').filter({ hasText: 'Memuat...' })).toBeVisible();
    const reads = () => world.authCalls.filter((call) => call.path === '/get-session').length;
    for (const [attempt, wait] of [500, 800, 1100, 1400].entries()) {
      await settle(page);
      await page.clock.runFor(wait - 1);
      await settle(page);
      expect(reads()).toBe(attempt);
      await page.clock.runFor(1);
      await expect.poll(reads).toBe(attempt + 1);
    }
    await expect(page.getByRole('alert')).toContainText('Gagal menyelesaikan autentikasi. Silakan coba lagi.');
    await expect(page).toHaveURL(/\/login$/);
  });

  test('sign-up refuses a 7-character password and sends nothing; a wrong password is told in Indonesian', async ({
    page,
    context,
    baseURL,
    shell,
  }) => {
    const world = await openWorld(context, baseURL!, shell);
    world.addUser({ email: 'ada@toko.test', name: 'Ada', password: 'benar12345' });
    await page.goto('/login');
    await page.getByRole('button', { name: 'Daftar' }).click();
    await page.getByRole('textbox', { name: 'Email' }).fill('baru@toko.test');
    await page.getByRole('textbox', { name: 'Kata Sandi' }).fill('1234567');
    await page.getByRole('button', { name: 'Daftar', exact: true }).first().click();
    await expect(page.getByText('Kata sandi minimal 8 karakter')).toBeVisible();
    expect(world.authCalls.filter((call) => call.path === '/sign-up/email')).toHaveLength(0);

    await page.getByRole('button', { name: 'Masuk', exact: true }).last().click();
    await page.getByRole('textbox', { name: 'Email' }).fill('ada@toko.test');
    await page.getByRole('textbox', { name: 'Kata Sandi' }).fill('salah');
    await page.getByRole('button', { name: 'Masuk', exact: true }).first().click();
    await expect(page.getByRole('alert')).toContainText('Email atau kata sandi salah.');
    await expect(page.getByRole('alert')).not.toContainText('Invalid');
    expect(await page.locator('html').getAttribute('lang')).toBe('id');
    await page.getByRole('textbox', { name: 'Kata Sandi' }).fill('benar12345');
    await page.getByRole('button', { name: 'Masuk', exact: true }).first().click();
    await expect(page).not.toHaveURL(/\/login/);
  });
});

test.describe('callback page', () => {
  test.use({ viewport: LAYOUTS[1].viewport });

  test('without parameters and without a session it fails after seven reads and returns to the sign-in page', async ({
    page,
    context,
    baseURL,
    shell,
    edition,
  }, testInfo) => {
    test.skip(edition !== 'web', 'the web path of the callback');
    const world = await openWorld(context, baseURL!, shell);
    await pausedClock(page);
    await page.goto('/auth/callback');
    await expect(page.getByText('Completing authentication...')).toBeVisible();
    const reads = () => world.authCalls.filter((call) => call.path === '/get-session').length;
    for (const [read, wait] of [1000, 800, 1200, 1600, 2000, 2400, 2800].entries()) {
      await settle(page);
      await page.clock.runFor(wait - 1);
      await settle(page);
      expect(reads()).toBe(read);
      await page.clock.runFor(1);
      await expect.poll(reads).toBe(read + 1);
    }
    await expect(page.getByRole('alert')).toContainText('Missing OAuth callback parameters. Please try logging in again.');
    await screenshotBothThemes(page, testInfo, 'callback-error');
    await page.clock.runFor(3000);
    await expect(page).toHaveURL(/\/login\?error=Authentication%20failed$|\/login$/);
  });

  test('with a session it stores it and goes on after 500 ms', async ({ page, context, baseURL, shell, edition }) => {
    test.skip(edition !== 'web', 'the web path of the callback');
    const world = await openWorld(context, baseURL!, shell);
    const user = world.addUser({ email: 'g@toko.test', name: 'Google', password: 'x', role: 'admin' });
    world.addStore('Toko G', [{ id: 'm-1', userId: user.id, role: 'admin' }]);
    world.signInAs(user);
    await pausedClock(page);
    await page.goto('/auth/callback?code=ok');
    await page.clock.runFor(1000);
    await expect(page.getByText('Authentication successful! Redirecting...')).toBeVisible();
    await page.clock.runFor(500);
    await expect(page).toHaveURL(/\/ringkasan$/);
  });
});

test.describe('a sign-in that cannot be finished or kept', () => {
  test.use({ viewport: LAYOUTS[0].viewport });

  const RUN_ONLY =
    'Anda masuk hanya untuk sesi ini. Penyimpanan kredensial sistem (keyring) tidak tersedia, jadi login tidak diingat setelah Lumaro ditutup.';

  async function signIn(page: import('@playwright/test').Page, email: string, password: string) {
    await page.goto('/login');
    await page.getByRole('textbox', { name: 'Email' }).fill(email);
    await page.getByRole('textbox', { name: 'Kata Sandi' }).fill(password);
    await page.getByRole('button', { name: 'Masuk', exact: true }).first().click();
  }

  // The engine's own words for a request that could not be made never reach the user.
  for (const [name, failing, shown, editions] of [
    ['the sign-in request', '/sign-in/email', 'Terjadi kesalahan yang tidak terduga', ['web', 'shell']],
    ['the session read after it', '/get-session', 'Sesi belum dapat diverifikasi. Silakan coba lagi.', ['shell']],
  ] as const) {
    test(`${name} failing at the network shows the page's own text`, async ({ page, context, baseURL, shell, edition }) => {
      test.skip(!(editions as readonly string[]).includes(edition), 'the session read follows the sign-in in the shell edition');
      const world = await openWorld(context, baseURL!, shell);
      world.addUser({ email: 'ada@toko.test', name: 'Ada', password: 'benar12345' });
      await page.route(`**${failing}`, (route) => route.abort('internetdisconnected'));
      await signIn(page, 'ada@toko.test', 'benar12345');
      await expect(page.getByRole('alert')).toContainText(shown);
      await expect(page.getByRole('alert')).not.toContainText(/fetch|load failed|network/i);
      await expect(page).toHaveURL(/\/login$/);
    });
  }

  // No keyring (or a refused one): signed in for this run from memory, told so, and no token in web storage.
  test('a token the protected storage refuses: signed in for this run, and told it is not remembered', async ({
    page,
    context,
    baseURL,
    shell,
    edition,
  }) => {
    test.skip(edition !== 'shell', 'the web edition keeps no token');
    const world = await openWorld(context, baseURL!, shell);
    const user = world.addUser({ email: 'ada@toko.test', name: 'Ada', password: 'benar12345', role: 'admin' });
    world.addStore('Toko Ada', [{ id: 'm-1', userId: user.id, role: 'admin' }]);
    shell!.refuseCredentialWrites();

    await signIn(page, 'ada@toko.test', 'benar12345');
    await expect(page).toHaveURL(/\/ringkasan$/);
    await expect(page.getByRole('alert').filter({ hasText: 'Akun belum tersimpan' })).toContainText(RUN_ONLY);
    const webStorage = await page.evaluate(() => JSON.stringify({ ...localStorage, ...sessionStorage }));
    expect(webStorage).not.toContain('lumaro.session.token');
    const refused = shell!.calls.filter((call) => call.command === 'credentials.set');
    expect(refused.length).toBeGreaterThanOrEqual(1);
  });

  test('an account list the protected storage refuses: signed in, and told the account is not kept', async ({
    page,
    context,
    baseURL,
    shell,
    edition,
  }) => {
    test.skip(edition !== 'shell', 'the web edition keeps no accounts');
    const world = await openWorld(context, baseURL!, shell);
    const user = world.addUser({ email: 'ada@toko.test', name: 'Ada', password: 'benar12345', role: 'admin' });
    world.addStore('Toko Ada', [{ id: 'm-1', userId: user.id, role: 'admin' }]);
    shell!.refuseCredentialWrites(['lumaro.native.accounts.v1']);

    await signIn(page, 'ada@toko.test', 'benar12345');
    await expect(page).toHaveURL(/\/ringkasan$/);
    const notice = page.getByRole('alert').filter({ hasText: 'Akun belum tersimpan' });
    await expect(notice).toContainText('Akun ini belum dapat disimpan di komputer ini.');
    await notice.getByRole('button', { name: 'Tutup' }).click();
    await expect(notice).toHaveCount(0);
  });
});
