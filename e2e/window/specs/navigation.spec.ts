// Where the window goes: a reload deep in the application, or a way back to it, boots it again on
// that route, and whatever would open a new window reaches the system's handler (here the recording
// opener) while the window stays on its page.
import { expect, test } from '../support/fixtures';
import type { DesktopApp } from '../support/desktopApp';

// Each way back to /kasir must boot the page anew. A page kept for going back would be frozen with its
// storage requests in flight, and one frozen while it was creating the offline database holds every
// later open of it, so the next page's session check would wait on it.
const FRESH_LOADS: { name: string; leave: (app: DesktopApp) => Promise<void> }[] = [
  { name: 'a reload on /kasir boots the application again on the cashier page', leave: (app) => app.driver.navigate().refresh() },
  {
    name: 'going back to /kasir from another page boots it again rather than a kept copy',
    leave: async (app) => {
      await app.open('/ringkasan');
      await app.waitForPath('/ringkasan');
      await app.driver.navigate().back();
    },
  },
];

for (const load of FRESH_LOADS) {
  test(load.name, async ({ signedInApp: app }) => {
    await app.open('/kasir');
    await app.button('Kopi Susu');
    await app.run('window.beforeLeaving = true');

    await load.leave(app);
    await app.waitForPath('/kasir');
    await app.button('Kopi Susu');
    expect(await app.run('return window.beforeLeaving === undefined')).toBe(true);
    await app.waitForText('Sistem point of sale untuk transaksi penjualan');
  });
}

const NEW_WINDOW_REQUESTS = [
  {
    name: 'a click on a link with target=_blank',
    url: 'https://bantuan.lumaro.test/panduan?bagian=kasir',
    // Added by the page, then clicked by the driver as a user would.
    start: `const link = document.createElement('a');
            link.href = arguments[0]; link.target = '_blank'; link.textContent = 'Buka panduan';
            link.style.cssText = 'position:fixed;left:20px;bottom:20px;z-index:99999;padding:8px;background:#fff';
            document.body.append(link);`,
    click: 'Buka panduan',
  },
  { name: 'window.open', url: 'mailto:kasir@toko.test?subject=Struk', start: 'window.open(arguments[0]);', click: null },
];

for (const request of NEW_WINDOW_REQUESTS) {
  test(`${request.name} goes to the system's handler and the window stays`, async ({ signedInApp: app, opener }) => {
    await app.open('/kasir');
    await app.button('Kopi Susu');
    await app.run(request.start, request.url);
    if (request.click) await (await app.find(`//a[normalize-space(.)='${request.click}']`)).click();

    await expect.poll(() => opener.opened(), { timeout: 10_000 }).toEqual([request.url]);
    expect(await app.path()).toBe('/kasir');
    expect((await app.driver.getAllWindowHandles()).length).toBe(1);
  });
}
