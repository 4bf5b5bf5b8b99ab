// The offline queue sent under the faults of a real network, in the real window: two sales and an expense
// made offline reach the server once each and in their order whatever happens to the requests on the way,
// and what was not sent stays queued on the device, as the backup file shows.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { DesktopApp } from '../support/desktopApp';
import type { DesktopSession } from '../support/desktopSession';
import { expect, test, type ShopAccount } from '../support/fixtures';
import {
  addExpense,
  addFault,
  apiDown,
  clearFaults,
  closeResult,
  CONTROL,
  goOffline,
  openSyncSettings,
  promptExpression,
  kindOf,
  promptShown,
  sell,
  sentChanges,
  serverList,
  serverSales,
  startSync,
  SYNC_DIALOG,
  syncNow,
  syncResult,
} from '../support/offline';

const NOT_REACHABLE = 'Koneksi belum tersedia. Antrean lokal tetap tersimpan.';
// A sale whose answer never came may have been recorded: it is checked on the next run by its key.
const SALE_BEING_CHECKED =
  'Transaksi sedang diperiksa: jawaban server tidak diterima. Sync berikutnya memastikan transaksi ini tercatat sekali.';
const sentText = (count: number) => `Sync selesai. ${count} perubahan dikirim; data offline diperbarui.`;
const EXPENSE = { amount: 3_000, description: 'Es batu' };
const BUSY = { error: 'Server sedang sibuk. Coba lagi nanti.' };
const REFUSED = { error: 'Kategori pengeluaran tidak dikenal.' };
// Longer than the window's 20 s limit for one request.
const SLOW_ANSWER_MS = 25_000;
const REFUSED_GROUP = "//*[@role='group'][@aria-label='Perubahan ditolak server']";

// The queue made offline, in its order: what each change is, by its request or its queue entry.
const QUEUED = ['sale of 1', 'expenses POST', 'sale of 2'];

interface Backup {
  name: string;
  text: string;
  content: {
    user_id: string;
    organization_id: string;
    data: {
      queue: { key: string; resource: string; method: string; body: Record<string, unknown>; error?: string; errorStatus?: number }[];
      completed: Record<string, { result: { id: number; sync_status?: string } }>;
    };
  };
}

interface Case {
  name: string;
  // The stand-in's rules for this shop, in the order they are matched.
  faults: Record<string, unknown>[];
  // Takes the queue through the fault until it is sent.
  drive: (world: World) => Promise<void>;
  // The expenses the server holds at the end.
  expenses?: string[];
}

interface World {
  app: DesktopApp;
  account: ShopAccount;
  desktop: DesktopSession;
}

async function faultsLeft(account: ShopAccount): Promise<unknown[]> {
  const rules = (await (await fetch(`${CONTROL}/faults`)).json()) as { user?: string }[];
  return rules.filter((rule) => rule.user === account.email.toLowerCase());
}

// Two sales and an expense made while the API refuses this shop; the window stays in offline mode.
async function queueOffline({ app, account }: World): Promise<void> {
  await goOffline(app);
  await apiDown(account);
  await sell(app, 'Kopi Susu', 1);
  await addExpense(app, EXPENSE);
  await sell(app, 'Teh Manis', 2);
  await clearFaults(account);
}

// Presses a button of the page, putting off a sync question that comes in between.
async function pressPastPrompt(app: DesktopApp, name: string, within = ''): Promise<void> {
  const deadline = Date.now() + 30_000;
  for (;;) {
    if (await promptShown(app)) {
      await app.click('Nanti', SYNC_DIALOG);
      await app.until(`!(${promptExpression})`, 'the sync prompt closed');
    }
    try {
      await (await app.button(name, within)).click();
      return;
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
  }
}

// Another run from the settings block after a failed one: the window may be asking already.
async function syncAgain(app: DesktopApp): Promise<string> {
  await closeResult(app);
  // The window asks by itself once its probe finds the API again, which may happen at any moment.
  const deadline = Date.now() + 30_000;
  while (!(await promptShown(app))) {
    try {
      await (await app.button('Sync manual')).click();
      await app.until(promptExpression, 'the sync prompt', 10_000);
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
  }
  await app.find(SYNC_DIALOG, 'the sync prompt');
  await app.click('Konfirmasi & sync', SYNC_DIALOG);
  return syncResult(app);
}

function backupFiles(desktop: DesktopSession, account: ShopAccount): string[] {
  return [join(desktop.home, 'downloads'), join(desktop.home, 'home', 'Downloads')]
    .filter((folder) => existsSync(folder))
    .flatMap((folder) => readdirSync(folder).map((name) => join(folder, name)))
    .filter((path) => path.includes(`/lumaro-offline-${account.storeId}`));
}

// Saves the backup with the given button and reads the file the shell wrote.
async function saveBackup({ app, account, desktop }: World, within = ''): Promise<Backup> {
  const before = new Set(backupFiles(desktop, account));
  await pressPastPrompt(app, 'Cadangan', within);
  let backup: Backup | null = null;
  await expect
    .poll(
      () => {
        const path = backupFiles(desktop, account).find((file) => !before.has(file));
        if (!path) return false;
        try {
          const text = readFileSync(path, 'utf8');
          backup = { name: path.slice(path.lastIndexOf('/') + 1), text, content: JSON.parse(text) as Backup['content'] };
          return true;
        } catch {
          // Still being written.
          return false;
        }
      },
      { timeout: 30_000 },
    )
    .toBe(true);
  return backup!;
}

// The file holds the store's whole record without the token; its queue holds exactly what was not sent,
// the first of them with the failure; the sales already sent are remembered with the server's ids.
async function expectBackup(world: World, backup: Backup, waiting: string[], failure: Record<string, unknown>): Promise<void> {
  const { account } = world;
  expect(backup.name).toMatch(new RegExp(`^lumaro-offline-${account.storeId}( \\(\\d+\\))?\\.json$`));
  expect(backup.text.startsWith('{\n  "user_id": ')).toBe(true);
  expect(backup.text).not.toContain(account.token);
  expect(backup.content.organization_id).toBe(account.storeId);
  const { queue, completed } = backup.content.data;
  expect(queue.map((entry) => kindOf(entry.resource, entry.method, entry.body))).toEqual(waiting);
  expect(queue[0]).toMatchObject(failure);
  for (const later of queue.slice(1)) expect(later.error).toBeUndefined();
  const sent = (await serverSales(account)).map((sale) => sale.id).sort((a, b) => a - b);
  const sentBefore = QUEUED.slice(0, QUEUED.length - waiting.length).filter((kind) => kind.startsWith('sale')).length;
  expect(Object.values(completed).map((done) => [done.result.id, done.result.sync_status])).toEqual(
    sent.slice(0, sentBefore).map((id) => [id, 'synced']),
  );
}

const CASES: Case[] = [
  {
    name: 'the answer of every queued request lost after the server applied it',
    // Each request's first answer only: its retry gets through.
    faults: [
      { method: 'POST', path: '/transactions', commit_then_drop: true, once_per_body: true, count: 2 },
      { method: 'POST', path: '/offline/mutations', commit_then_drop: true, once_per_body: true, count: 1 },
    ],
    drive: async ({ app, account }) => {
      let result = await syncNow(app);
      // Each lost answer ends a run (unless the engine sent the request again by itself); the next run
      // finds the change applied already. A sale lost so is being checked, never told as not saved.
      for (let run = 1; !result.includes('Sync selesai'); run += 1) {
        expect([SALE_BEING_CHECKED, NOT_REACHABLE].filter((text) => result.includes(text))).toHaveLength(1);
        expect(run).toBeLessThan(QUEUED.length + 1);
        result = await syncAgain(app);
      }
      expect(result).toContain('Sync selesai.');
      // Recorded once each, with their keys.
      expect(await serverSales(account)).toHaveLength(2);
      expect(await faultsLeft(account)).toEqual([]);
      const sent = await sentChanges(account);
      for (const key of new Set(sent.map((change) => change.key))) {
        expect(sent.filter((change) => change.key === key).map((change) => change.status)[0]).toBeNull();
      }
    },
  },
  {
    name: 'a 5xx answer to the expense',
    faults: [{ method: 'POST', path: '/offline/mutations', status: 503, body: BUSY, count: 1 }],
    drive: async (world) => {
      const { app } = world;
      expect(await syncNow(app)).toContain(BUSY.error);
      await closeResult(app);
      await app.waitForText('2 perubahan menunggu sync');
      // A server error may pass: nothing is offered for discarding.
      expect(await app.run<boolean>(`return document.body.innerText.includes('Perubahan ditolak server')`)).toBe(false);
      await expectBackup(world, await saveBackup(world), ['expenses POST', 'sale of 2'], { error: BUSY.error, errorStatus: 503 });
      expect(await syncAgain(app)).toContain(sentText(2));
    },
  },
  {
    name: 'a time-out of the last sale, which the server records after the window gave up',
    faults: [
      { method: 'POST', path: '/transactions', count: 1 },
      { method: 'POST', path: '/transactions', delay_ms: SLOW_ANSWER_MS, count: 1 },
    ],
    drive: async (world) => {
      const { app, account } = world;
      expect(await syncNow(app)).toContain(SALE_BEING_CHECKED);
      await closeResult(app);
      await expectBackup(world, await saveBackup(world), ['sale of 2'], { error: SALE_BEING_CHECKED });
      await expect.poll(async () => (await serverSales(account)).length, { timeout: 30_000 }).toBe(2);
      expect(await syncAgain(app)).toContain(sentText(1));
    },
  },
  {
    name: 'the network gone after the first request, and the window asking to sync once it is back',
    faults: [
      { method: 'POST', path: '/transactions', count: 1 },
      { method: '*', path: '/*', drop: true },
    ],
    drive: async (world) => {
      const { app, account } = world;
      expect(await syncNow(app)).toContain(NOT_REACHABLE);
      await clearFaults(account);
      // The next probe finds the API and the window asks by itself, over the result, telling why.
      await app.until(promptExpression, 'the sync prompt after the connection came back', 40_000);
      await app.waitForText('Koneksi tersedia kembali. Konfirmasi sync untuk memperbarui data.');
      const prompt = await app.run<string>(
        `return document.evaluate(${JSON.stringify(SYNC_DIALOG)}, document, null, 9, null).singleNodeValue.innerText`,
      );
      expect(prompt).toContain(`${account.storeName}: 2 perubahan lokal menunggu dikirim ke server.`);
      expect(prompt).toContain(NOT_REACHABLE);
      await app.click('Nanti', SYNC_DIALOG);
      await closeResult(app);
      await expectBackup(world, await saveBackup(world), ['expenses POST', 'sale of 2'], { error: NOT_REACHABLE });
      expect(await syncAgain(app)).toContain(sentText(2));
    },
  },
  {
    name: 'the window killed while the expense is on its way, and started again',
    faults: [{ method: 'POST', path: '/offline/mutations', delay_ms: 8_000, count: 1 }],
    drive: async (world) => {
      const { app, account } = world;
      await startSync(app);
      await expect
        .poll(async () => (await sentChanges(account)).map((change) => change.kind), { timeout: 30_000 })
        .toEqual(QUEUED.slice(0, 2));
      await app.kill();
      // The server applies it although nobody hears the answer.
      await expect.poll(async () => (await serverList(account, 'expenses')).length, { timeout: 30_000 }).toBe(1);
      await app.restart();
      await openSyncSettings(app);
      await app.waitForText('2 perubahan menunggu sync', 60_000);
      const backup = await saveBackup(world);
      await expectBackup(world, backup, ['expenses POST', 'sale of 2'], {});
      expect(backup.content.data.queue[0]!.error).toBeUndefined();
      expect(await syncNow(app)).toContain(sentText(2));
    },
  },
  {
    name: 'the expense refused for good, discarded after the backup was saved',
    faults: [{ method: 'POST', path: '/offline/mutations', status: 409, body: REFUSED }],
    expenses: [],
    drive: async (world) => {
      const { app, account } = world;
      expect(await syncNow(app)).toContain(REFUSED.error);
      await closeResult(app);
      const group = await app.find(REFUSED_GROUP, 'the refused change');
      expect(await group.getText()).toContain(`"${EXPENSE.description}" (baru): ${REFUSED.error}`);
      expect(await app.run<boolean>(`return document.body.innerText.includes('Buang perubahan')`)).toBe(false);
      await expectBackup(world, await saveBackup(world, REFUSED_GROUP), ['expenses POST', 'sale of 2'], {
        error: REFUSED.error,
        errorStatus: 409,
      });
      await pressPastPrompt(app, 'Buang perubahan', REFUSED_GROUP);
      await app.click('Buang', "//*[@role='alertdialog']");
      await app.waitForText('1 perubahan dibuang dari antrean.');
      await app.waitForText('1 perubahan menunggu sync');
      await clearFaults(account);
      expect(await syncAgain(app)).toContain(sentText(1));
    },
  },
];

// A case takes about a minute on a quiet machine; a loaded one doubles that.
test.describe.configure({ timeout: 240_000 });

test.afterEach(async ({ account }) => {
  await clearFaults(account);
});

for (const each of CASES) {
  test(`offline changes are recorded once each and in order across ${each.name}`, async ({ signedInApp: app, account, desktop }) => {
    const world = { app, account, desktop };
    await queueOffline(world);
    for (const fault of each.faults) await addFault({ user: account.email, ...fault });

    await each.drive(world);

    const sales = (await serverSales(account)).sort((a, b) => a.id - b.id);
    expect(sales.map((sale) => sale.items.map((item) => [item.product_name, item.quantity]))).toEqual([
      [['Kopi Susu', 1]],
      [['Teh Manis', 2]],
    ]);
    const stock = Object.fromEntries(
      (await serverList<{ name: string; stock: number }>(account, 'products')).map((row) => [row.name, row.stock]),
    );
    expect(stock).toEqual({ 'Kopi Susu': 19, 'Teh Manis': 18 });
    const expenses = await serverList<{ description: string; amount: number }>(account, 'expenses');
    expect(expenses.map((row) => row.description)).toEqual(each.expenses ?? [EXPENSE.description]);
    // Every change went out after the one before it was confirmed.
    const sent = await sentChanges(account);
    const keys = [...new Set(sent.map((change) => change.key))];
    expect(keys.map((key) => sent.find((change) => change.key === key)!.kind)).toEqual(QUEUED);
    for (let i = 1; i < keys.length; i += 1) {
      expect(sent.map((change) => change.key).lastIndexOf(keys[i - 1]!)).toBeLessThan(sent.findIndex((change) => change.key === keys[i]));
    }
    // How often the server was asked for each change, for the run's report.
    test.info().annotations.push({
      type: 'requests per change',
      description: keys
        .map((key) => `${sent.find((change) => change.key === key)!.kind}: ${sent.filter((change) => change.key === key).length}`)
        .join(', '),
    });
    await openSyncSettings(app);
    await app.until(String.raw`/(^|\D)0 perubahan menunggu sync/.test(document.body.innerText)`, 'an empty queue');
  });
}
