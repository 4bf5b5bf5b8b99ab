// A page of another origin that ends up in the window gets the script interface's objects (the
// shell adds them to every page) but no command answers it: neither the credential entries nor
// the application's own commands. Back on the application's origin the same calls answer.
import { WEB_HOST_URL } from '../../support/services';
import { APP_ORIGIN } from '../support/desktopApp';
import { expect, test } from '../support/fixtures';

const CALLS: [string, Record<string, unknown> | undefined][] = [
  ['credentials.get', { name: 'lumaro.session.token' }],
  ['credentials.set', { name: 'lumaro.session.token', value: 'dari-situs-lain' }],
  ['thermal_status', undefined],
  ['list_thermal_printers', undefined],
  ['peek_oauth_state', undefined],
  ['app.version', undefined],
];

test('a foreign page in the window is refused every command', async ({ signedInApp: app, desktop }) => {
  const token = desktop.secret('lumaro.session.token');
  expect(token).toBeTruthy();

  await app.driver.get(`${WEB_HOST_URL}/login`);
  await app.until(`location.origin === ${JSON.stringify(WEB_HOST_URL)} && typeof window.__LUMARO__ === 'object'`, 'the foreign page');
  for (const [command, args] of CALLS) {
    expect(await app.invoke(command, args), command).toEqual({ error: `Command ${command} not allowed by ACL` });
  }
  expect(desktop.secret('lumaro.session.token')).toBe(token);

  await app.driver.get(`${APP_ORIGIN}/kasir`);
  await app.waitForPath('/kasir');
  expect(await app.invoke('credentials.get', { name: 'lumaro.session.token' })).toEqual({ ok: token });
  expect(await app.invoke('app.version')).toEqual({ ok: '0.1.25' });
});
