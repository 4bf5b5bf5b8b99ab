// The offline copy in the real window: kept in the engine's IndexedDB across a restart, it answers the
// cashier, products and summary pages while the API refuses this shop, takes offline sales in order,
// and sends each of them exactly once when the API is back, also when an answer is lost on the way.
import { expect, test, type ShopAccount } from '../support/fixtures';
import {
  addFault,
  apiDown,
  clearFaults,
  closeResult,
  CONTROL,
  goOffline,
  openSyncSettings,
  sell,
  serverSales,
  syncNow,
} from '../support/offline';

test.afterEach(async ({ account }) => {
  await clearFaults(account);
});

test('the copy outlives a restart and answers the cashier, products and summary pages offline', async ({ signedInApp: app, account }) => {
  await goOffline(app);
  await apiDown(account);
  await app.restart();

  await app.waitForPath('/ringkasan', 60_000);
  await app.waitForText('Ringkasan');
  await app.open('/produk');
  await app.waitForText('Kopi Susu');
  await app.waitForText('Teh Manis');
  await app.open('/kasir');
  await app.button('Kopi Susu');
});

test('three offline sales survive a restart in order and are recorded once each when the API is back', async ({
  signedInApp: app,
  account,
}) => {
  await goOffline(app);
  await apiDown(account);
  await sell(app, 'Kopi Susu', 1);
  await sell(app, 'Teh Manis', 2);
  await sell(app, 'Kopi Susu', 3);
  await app.restart();

  await openSyncSettings(app);
  await app.waitForText('3 perubahan menunggu sync');

  await clearFaults(account);
  expect(await serverSalesAfter(account)).toEqual([]);
  // The first sale's answer is lost after the server recorded it: the retry must not record it again.
  await addFault({ method: 'POST', path: '/transactions', user: account.email, commit_then_drop: true, count: 1 });
  let result = await syncNow(app);
  if (!result.includes('Sync selesai')) {
    // A lost answer ends the run with the queue kept; the next run finds the sale already recorded. The
    // result must be gone first, or the next run's answer is read from it.
    await closeResult(app);
    result = await syncNow(app);
  }
  expect(result).toContain('Sync selesai');
  // The lost answer happened: its rule was used up.
  const rules = (await (await fetch(`${CONTROL}/faults`)).json()) as { user?: string }[];
  expect(rules.filter((rule) => rule.user === account.email.toLowerCase())).toEqual([]);

  const sales = await serverSalesAfter(account);
  expect(sales.map((sale) => sale.items.map((item) => item.quantity))).toEqual([[1], [2], [3]]);
  await openSyncSettings(app);
  await app.waitForText('0 perubahan menunggu sync').catch(async () => {
    expect(await app.run<string>('return document.body.innerText')).not.toMatch(/[1-9] perubahan menunggu sync/);
  });
});

// The server's sales of this shop, oldest first.
async function serverSalesAfter(account: ShopAccount) {
  return (await serverSales(account)).sort((a, b) => a.id - b.id);
}
