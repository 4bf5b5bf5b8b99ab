// What the offline specs of the window share: the settings' connection block, the stand-in's fault rules,
// the shop as the server holds it and the changes that reached it, a sale at the cashier, an expense and a
// confirmed sync.
import { Key } from 'selenium-webdriver';
import { API_URL } from '../../support/services';
import type { DesktopApp } from './desktopApp';
import type { ShopAccount } from './fixtures';

export const CONTROL = `${API_URL}/__control`;
export const SUCCESS_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Pembayaran Berhasil']]";
export const SYNC_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Koneksi tersedia — sinkronkan data?']]";

export const promptExpression = `document.body.innerText.includes('Koneksi tersedia — sinkronkan data?')`;
export const promptShown = (app: DesktopApp) => app.run<boolean>(`return ${promptExpression}`);

// The settings page's synchronisation tab, where the connection block lives.
export async function openSyncSettings(app: DesktopApp): Promise<void> {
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
export async function flipOnlineSwitch(app: DesktopApp): Promise<void> {
  await app.until(`document.querySelector('input[aria-label="Mode online"]:not([disabled])')`, 'the switch "Mode online"');
  await app.run(`document.querySelector('input[aria-label="Mode online"]').click()`);
}

export async function addFault(rule: Record<string, unknown>): Promise<void> {
  const answer = await fetch(`${CONTROL}/faults`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ service: 'api', ...rule }),
  });
  if (!answer.ok) throw new Error(`the fault rule was refused: ${answer.status}`);
}

export async function clearFaults(account: ShopAccount): Promise<void> {
  await fetch(`${CONTROL}/faults?user=${encodeURIComponent(account.email)}`, { method: 'DELETE' });
}

// The shop as the API holds it: the stand-in refusing this user's requests stands for the API gone.
export function apiDown(account: ShopAccount): Promise<void> {
  return addFault({ method: '*', path: '/*', user: account.email, drop: true });
}

export async function serverSales(account: ShopAccount): Promise<{ id: number; items: { product_name?: string; quantity: number }[] }[]> {
  const headers = { Authorization: `Bearer ${account.token}`, 'X-Lumaro-Organization': account.storeId, Accept: 'application/json' };
  const answer = await fetch(`${API_URL}/transactions?limit=100&offset=0`, { headers });
  const body = (await answer.json()) as unknown;
  return (Array.isArray(body) ? body : ((body as { data?: unknown[] }).data ?? [])) as never;
}

export async function serverList<T>(account: ShopAccount, resource: string): Promise<T[]> {
  const headers = { Authorization: `Bearer ${account.token}`, 'X-Lumaro-Organization': account.storeId, Accept: 'application/json' };
  return (await (await fetch(`${API_URL}/${resource}?offset=0&limit=100`, { headers })).json()) as T[];
}

// A queued change by what it is: "sale of <quantity of its first line>", else "<resource> <method>".
export const kindOf = (resource: string, method: string, body: Record<string, unknown>) =>
  resource === 'transactions' ? `sale of ${(body.items as { quantity: number }[])[0]!.quantity}` : `${resource} ${method}`;

export interface Change {
  key: string;
  kind: string;
  status: number | null;
}

// The queued changes as they reached the server, in arrival order (a lost answer leaves status null).
export async function sentChanges(account: ShopAccount): Promise<Change[]> {
  const answer = await fetch(`${CONTROL}/requests?service=api&user=${encodeURIComponent(account.email)}`);
  const log = (await answer.json()) as { method: string; path: string; body: Record<string, unknown>; status: number | null }[];
  return log
    .filter((entry) => entry.method === 'POST' && /\/(transactions|offline\/mutations)$/.test(entry.path))
    .map((entry) =>
      entry.path.endsWith('/transactions')
        ? { key: entry.body.idempotency_key as string, kind: kindOf('transactions', 'POST', entry.body), status: entry.status }
        : {
            key: entry.body.key as string,
            kind: kindOf(entry.body.resource as string, entry.body.method as string, entry.body),
            status: entry.status,
          },
    );
}

// Downloads the copy and turns the online mode off in the settings' connection block.
export async function goOffline(app: DesktopApp): Promise<void> {
  await openSyncSettings(app);
  await flipOnlineSwitch(app);
  await app.waitForText('Mode offline aktif. Perubahan akan disimpan lokal.', 60_000);
}

export async function sell(app: DesktopApp, product: string, times: number): Promise<void> {
  await app.open('/kasir');
  for (let i = 0; i < times; i += 1) await app.click(product);
  await app.click('Proses Pembayaran');
  await app.find(SUCCESS_DIALOG, 'the success dialog');
  await app.click('Transaksi Baru', SUCCESS_DIALOG);
  await app.until(`!document.evaluate(${JSON.stringify(SUCCESS_DIALOG)}, document, null, 9, null).singleNodeValue`, 'the dialog closed');
}

const EXPENSE_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Buat Pengeluaran']]";

// A new expense through the expenses page's form.
export async function addExpense(app: DesktopApp, expense: { amount: number; description: string }): Promise<void> {
  await app.open('/pengeluaran');
  await app.click('Tambah Pengeluaran');
  await app.find(EXPENSE_DIALOG, 'the expense form');
  const amount = await app.find(`${EXPENSE_DIALOG}//input[@id=//label[normalize-space(.)='Jumlah']/@for]`, 'the field "Jumlah"');
  await amount.sendKeys(String(expense.amount), Key.TAB);
  await (await app.field('Masukkan deskripsi pengeluaran')).sendKeys(expense.description);
  for (const [placeholder, option] of [
    ['Pilih kategori', 'Pembelian'],
    ['Pilih metode pembayaran', 'Cash'],
  ]) {
    await app.click(placeholder!, EXPENSE_DIALOG);
    await (await app.find(`//*[@role='option'][normalize-space(.)='${option}']`, `the choice "${option}"`)).click();
  }
  await app.click('Simpan', EXPENSE_DIALOG);
  await app.until(`!document.evaluate(${JSON.stringify(EXPENSE_DIALOG)}, document, null, 9, null).singleNodeValue`, 'the form closed');
  await app.waitForText(expense.description);
}

export const RESULT_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Hasil sinkronisasi']]";

const resultShown = `document.evaluate(${JSON.stringify(RESULT_DIALOG)}, document, null, 9, null).singleNodeValue`;

// Closes the result; a sync question the window put over it meanwhile is put off first.
export async function closeResult(app: DesktopApp): Promise<void> {
  const deadline = Date.now() + 60_000;
  while (await app.run<boolean>(`return !!${resultShown}`)) {
    if (await promptShown(app)) {
      // Now and then a question that closed stays in the page with no button left to press; the result
      // is closed all the same, and a question that really covers it makes that click fail below.
      await app.click('Nanti', SYNC_DIALOG).then(
        () => app.until(`!(${promptExpression})`, 'the sync prompt closed'),
        () => undefined,
      );
    }
    await app.click('Tutup', RESULT_DIALOG).catch((error: unknown) => {
      if (Date.now() > deadline) throw error;
    });
    await app.until(`!${resultShown}`, 'the result closed', 2_000).catch(() => undefined);
  }
}

// Turns the online mode on (with changes waiting, the switch asks first) and confirms the sync.
export async function startSync(app: DesktopApp): Promise<void> {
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
}

// The result dialog's text once the run ended.
export function syncResult(app: DesktopApp): Promise<string> {
  return app.until<string>(
    String.raw`[...document.querySelectorAll('[role="dialog"]')].map((d) => d.innerText).find((t) => t.includes('Hasil sinkronisasi'))`,
    'the sync result',
    60_000,
  );
}

// A confirmed sync; answers the result dialog's text.
export async function syncNow(app: DesktopApp): Promise<string> {
  await startSync(app);
  return syncResult(app);
}
