// An API that takes the cashier's request and never answers: with the store's copy ready, the search still
// ends, answered by the device, also when the engine collects garbage while the request waits.
import { expect, test } from '../support/fixtures';
import { collectSinceMark, markHeap } from '../support/garbage';
import { addFault, clearFaults, closeResult, syncNow } from '../support/offline';

// The network's end (20 s) and the device's read, with room for a loaded machine.
const DEVICE_ANSWER_MS = 60_000;

const catalogueHas = (name: string) =>
  `!document.querySelector('[aria-label="Memuat produk"]') &&
   [...document.querySelectorAll('[aria-label="Daftar produk"]:not([hidden]) li')].some((card) => card.innerText.includes(${JSON.stringify(name)}))`;

test.afterEach(async ({ account }) => {
  await clearFaults(account);
});

test("a search the API holds is answered from the device's copy", async ({ signedInApp: app, account }) => {
  expect(await syncNow(app)).toContain('Sync selesai');
  await closeResult(app);
  await app.click('Kasir');
  await app.until(catalogueHas('Teh Manis'), 'the catalogue');

  await addFault({ method: 'GET', path: '/products/page', user: account.email, hang: true });
  await markHeap(app);
  await app.fill('Cari produk...', 'kopi');
  await app.until(`document.querySelector('[aria-label="Memuat produk"]')`, 'the search under way');
  await collectSinceMark(app);

  await app.until(catalogueHas('Kopi Susu'), "the device's answer", DEVICE_ANSWER_MS);
});
