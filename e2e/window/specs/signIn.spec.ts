// Signing in with e-mail and password in the real window: the session token goes to the Secret
// Service of the desktop session (not to the page's storage) and the next start of the executable
// is still signed in.
import { API_URL } from '../../support/services';
import { expect, signIn, test } from '../support/fixtures';

const TOKEN_ENTRY = 'lumaro.session.token';

test('the token of an e-mail sign-in is kept by the Secret Service and signs the next start in', async ({ app, account, desktop }) => {
  expect(desktop.secret(TOKEN_ENTRY)).toBeNull();
  await signIn(app, account);

  const token = desktop.secret(TOKEN_ENTRY);
  expect(token).toBeTruthy();
  // The sign-in service's own session, not a copy of the seeded one.
  expect(token).not.toBe(account.token);
  const me = await fetch(`${API_URL}/users/me`, { headers: { Authorization: `Bearer ${token}`, Accept: 'application/json' } });
  expect(me.status).toBe(200);
  expect(((await me.json()) as { email: string }).email).toBe(account.email);
  // The page keeps no copy where other code of its origin could read it back.
  expect(await app.run('return [localStorage.getItem(arguments[0]), sessionStorage.getItem(arguments[0])]', TOKEN_ENTRY)).toEqual([
    null,
    null,
  ]);

  await app.restart();
  // Signed in: the frame of a signed-in user, never the sign-in page.
  await app.waitForText(account.storeName);
  expect(await app.path()).not.toBe('/login');
  expect(desktop.secret(TOKEN_ENTRY)).toBe(token);
});

// The window opens on /index.html, which must lead to the role's default page, never the 404 page.
test('a restarted signed-in window opens on the default page of its role', async ({ app, account }) => {
  await signIn(app, account);
  await app.restart();
  await app.waitForPath('/ringkasan');
  await app.waitForText('Ringkasan');
});
