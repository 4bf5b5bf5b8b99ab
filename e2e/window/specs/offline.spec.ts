// The offline copy in the real window: kept in the engine's IndexedDB across a restart, it answers the
// cashier, products and summary pages while the API refuses this shop, takes offline sales in order,
// and sends each of them exactly once when the API is back, also when an answer is lost on the way.
import type { DesktopApp } from '../support/desktopApp';
import { API_URL } from '../../support/services';
import { expect, test, type ShopAccount } from '../support/fixtures';

const CONTROL = `${API_URL}/__control`;
const SUCCESS_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Pembayaran Berhasil']]";
const SYNC_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Koneksi tersedia — sinkronkan data?']]";

const promptExpression = `document.body.innerText.includes('Koneksi tersedia — sinkronkan data?')`;
const promptShown = (app: DesktopApp) => app.run<boolean>(`return ${promptExpression}`);

// The settings page's synchronisation tab, where the connection block lives.
async function openSyncSettings(app: DesktopApp): Promise<void> {
  await app.open('/pengaturan');
  // The API answers its probe (it only refuses this shop), so the window may ask to synchronise at any
  // time: that question is put off, and the tab pressed again.
  const deadline = Date.now() + 30_000;
  for (;;) {
    if (await promptShown(app)) {
      await app.click('Nanti', SYNC_DIALOG);
      await app.until(`!(${promptExpression})`, 'the sync prompt closed');
    }
    try {
      await (await app.find("//*[@role='tab'][normalize-space(.)='Sinkronisasi']", 'the tab "Sinkronisasi"')).click();
      break;
    } catch (error) {
      if (Date.now() > deadline || !(await promptShown(app))) throw error;
    }
  }
  await app.waitForText('Koneksi & sinkronisasi');
}

// The switch's own input takes the press (its label may sit under a notice that is leaving).
async function flipOnlineSwitch(app: DesktopApp): Promise<void> {
  await app.until(`document.querySelector('input[aria-label="Mode online"]:not([disabled])')`, 'the switch "Mode online"');
  await app.run(`document.querySelector('input[aria-label="Mode online"]').click()`);
}

async function addFault(rule: Record<string, unknown>): Promise<void> {
  const answer = await fetch(`${CONTROL}/faults`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ service: 'api', ...rule }),
  });
  if (!answer.ok) throw new Error(`the fault rule was refused: ${answer.status}`);
}

async function clearFaults(account: ShopAccount): Promise<void> {
  await fetch(`${CONTROL}/faults?user=${encodeURIComponent(account.email)}`, { method: 'DELETE' });
}

// The shop as the API holds it: the stand-in refusing this user's requests stands for the API gone.
function apiDown(account: ShopAccount): Promise<void> {
  return addFault({ method: '*', path: '/*', user: account.email, drop: true });
}

async function serverSales(account: ShopAccount): Promise<{ id: number; items: { product_name?: string; quantity: number }[] }[]> {
  const headers = { Authorization: `Bearer ${account.token}`, 'X-Lumaro-Organization': account.storeId, Accept: 'application/json' };
  const answer = await fetch(`${API_URL}/transactions?limit=100&offset=0`, { headers });
  const body = (await answer.json()) as unknown;
  return (Array.isArray(body) ? body : ((body as { data?: unknown[] }).data ?? [])) as never;
}

// Downloads the copy and turns the online mode off in the settings' connection block.
async function goOffline(app: DesktopApp): Promise<void> {
  await openSyncSettings(app);
  await flipOnlineSwitch(app);
  await app.waitForText('Mode offline aktif. Perubahan akan disimpan lokal.', 60_000);
}

async function sell(app: DesktopApp, product: string, times: number): Promise<void> {
  await app.open('/kasir');
  for (let i = 0; i < times; i += 1) await app.click(product);
  await app.click('Proses Pembayaran');
  await app.find(SUCCESS_DIALOG, 'the success dialog');
  await app.click('Transaksi Baru', SUCCESS_DIALOG);
  await app.until(`!document.evaluate(${JSON.stringify(SUCCESS_DIALOG)}, document, null, 9, null).singleNodeValue`, 'the dialog closed');
}

// Turns the online mode on (with changes waiting, the switch asks first) and confirms the sync;
// answers the result dialog's text.
async function syncNow(app: DesktopApp): Promise<string> {
  if (!(await promptShown(app))) {
    await openSyncSettings(app);
    if (await app.run<boolean>(`return !document.querySelector('input[aria-label="Mode online"]').checked`)) await flipOnlineSwitch(app);
    const prompted = await app.until(promptExpression, 'the sync prompt', 10_000).then(
      () => true,
      () => false,
    );
    if (!prompted) await app.click('Sync manual');
  }
  await app.find(SYNC_DIALOG, 'the sync prompt');
  await app.click('Konfirmasi & sync', SYNC_DIALOG);
  return app.until<string>(
    String.raw`[...document.querySelectorAll('[role="dialog"]')].map((d) => d.innerText).find((t) => t.includes('Hasil sinkronisasi'))`,
    'the sync result',
    60_000,
  );
}

test.afterEach(async ({ account }) => {
  await clearFaults(account);
});

// fixme: on a clean CI machine the window sometimes stays on "Menyiapkan ruang kerja Anda" after the
// sign-in and the move to /pengaturan; to find before these run in CI again.
test.fixme('the copy outlives a restart and answers the cashier, products and summary pages offline', async ({
  signedInApp: app,
  account,
}) => {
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

test.fixme('three offline sales survive a restart in order and are recorded once each when the API is back', async ({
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
    // A lost answer ends the run with the queue kept; the next run finds the sale already recorded.
    await app.click('Tutup').catch(() => undefined);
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
