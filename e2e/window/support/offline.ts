// What the offline specs of the window share: the settings' connection block, the stand-in's fault rules,
// the shop as the server holds it, a sale at the cashier and a confirmed sync.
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

export const RESULT_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Hasil sinkronisasi']]";

const resultShown = `document.evaluate(${JSON.stringify(RESULT_DIALOG)}, document, null, 9, null).singleNodeValue`;

// Closes the result; a sync question the window put over it meanwhile is put off first.
export async function closeResult(app: DesktopApp): Promise<void> {
  const deadline = Date.now() + 60_000;
  while (await app.run<boolean>(`return !!${resultShown}`)) {
    if (await promptShown(app)) {
      await app.click('Nanti', SYNC_DIALOG);
      await app.until(`!(${promptExpression})`, 'the sync prompt closed');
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
