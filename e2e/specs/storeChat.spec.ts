// The admin's store chat against the stand-in, in both editions: a question answered from the demo shop with
// its context line, the own key through the fake provider with a tool round (and no trace of the key left
// behind), a broken stream, the 95 s time-out, CSV and XLSX attachments, and a tab switch mid-question.
import { randomUUID } from 'node:crypto';
import * as XLSX from '@e965/xlsx';
import type { APIRequestContext, Page } from '@playwright/test';
import { expect as baseExpect, test } from '../support/fixtures';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

const expect = baseExpect.configure({ timeout: 15_000 });
const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-toko-chat-123';
const OWN_KEY = 'sk-proj-e2e-store-chat-7f3a9c0d1e2b';
const FAKE_OPENAI_BASE = 'https://localhost:4323/stand-in-ai/openai/v1';
const SUFFIX = ' Pertanyaan tetap ada di kolom chat.';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });
// Each test asks the assistant more than once; a loaded machine stretches every answer.
test.setTimeout(60_000);

interface Admin {
  email: string;
  storeId: string;
}

async function seedAdmin(request: APIRequestContext): Promise<Admin> {
  const email = `admin-chat-${randomUUID()}@toko.test`;
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Admin Chat' }],
        stores: [
          {
            name: 'Warung Chat',
            members: [{ email, role: 'admin' }],
            products: [
              { name: 'Kopi Bubuk 165 g', price: 14_500, cogs: 11_900, stock: 40 },
              { name: 'Gula Pasir 1 kg', price: 17_500, cogs: 15_000, stock: 2 },
            ],
            sales: [{ items: [{ product: 0, quantity: 3 }] }, { items: [{ product: 1, quantity: 1 }] }],
          },
        ],
      },
    },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  const seeded = await answer.json();
  return { email, storeId: seeded.stores[0].id };
}

async function openStoreChat(page: Page, edition: 'web' | 'shell', admin: Admin) {
  expect((await callSignIn(page, edition, '/sign-in/email', { email: admin.email, password: PASSWORD })).status).toBe(200);
  await page.goto('/ai-connect');
  await expect(page.getByRole('heading', { name: 'Ada yang ingin ditanyakan?' })).toBeVisible({ timeout: 20_000 });
  await expect(page.getByLabel('Pertanyaan tentang toko')).toHaveAttribute('placeholder', 'Tanyakan tentang toko Anda…');
}

const field = (page: Page) => page.getByLabel('Pertanyaan tentang toko');
const log = (page: Page) => page.getByRole('log', { name: 'Percakapan toko' });

async function ask(page: Page, text: string) {
  await field(page).fill(text);
  await field(page).press('Enter');
}

const streamKnob = (request: APIRequestContext, admin: Admin, knobs: Record<string, unknown>) =>
  request.post(`${CONTROL}/ai-streams`, { data: { path: '/*ai-chat', user: admin.email, count: 1, ...knobs } });

async function chatBodies(request: APIRequestContext, admin: Admin): Promise<Record<string, unknown>[]> {
  const all = (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(admin.email)}`)).json()) as {
    method: string;
    path: string;
    body: unknown;
  }[];
  return all
    .filter((r) => r.method === 'POST' && r.path.endsWith('/ai-chat'))
    .map((r) => (typeof r.body === 'string' ? JSON.parse(r.body) : r.body) as Record<string, unknown>);
}

test('a question is answered from the shop with its context line, and the next one carries the conversation', async ({
  page,
  edition,
  request,
}) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  await page.getByRole('button', { name: 'Bagaimana penjualan toko saya 30 hari terakhir?' }).click();
  await expect(field(page)).toHaveValue('Bagaimana penjualan toko saya 30 hari terakhir?');
  await expect(field(page)).toBeFocused();
  await field(page).press('Enter');
  const answer = log(page).getByText(/Penjualan 30 hari terakhir/);
  await expect(answer).toBeVisible();
  await expect(page.getByText(/^Data penjualan \d{2}\/\d{2}\/\d{2}–\d{2}\/\d{2}\/\d{2} · Diperbarui \d{2}\.\d{2} WIB$/)).toBeVisible();
  await expect(field(page)).toHaveValue('');
  await expect(page.getByLabel('Model AI aktif')).toHaveText('Auto');
  await expect(page.getByLabel('Sisa kuota gratis')).toHaveText(/^\d+(,\d)?%$/);

  await ask(page, 'Produk apa yang stoknya menipis?');
  // The answer's own text: its charts' data tables name the same products, folded away.
  await expect(log(page).getByText(/stoknya menipis[\s\S]*Gula Pasir 1 kg/)).toBeVisible();
  const bodies = await chatBodies(request, admin);
  expect(bodies).toHaveLength(2);
  expect(Object.keys(bodies[1])).toEqual(['organization_id', 'mode', 'messages']);
  expect(bodies[1]).toMatchObject({ organization_id: admin.storeId, mode: 'free' });
  expect((bodies[1].messages as { role: string }[]).map((m) => m.role)).toEqual(['user', 'assistant', 'user']);
});

test('the own key answers through the fake provider with a tool round and leaves no trace of the key', async ({
  page,
  edition,
  request,
  context,
}) => {
  const admin = await seedAdmin(request);
  const consoleLines: string[] = [];
  page.on('console', (line) => consoleLines.push(line.text()));
  await openStoreChat(page, edition, admin);
  await page.getByRole('button', { name: 'Konfigurasi', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Konfigurasi Asisten AI' });
  await dialog.getByLabel('API key sendiri').check();
  await dialog.getByLabel('Penyedia AI').selectOption({ label: 'Kustom / OpenAI-compatible' });
  await dialog.getByLabel('Base URL').fill(FAKE_OPENAI_BASE);
  await dialog.getByLabel('Nama model kustom').fill('gpt-4.1-mini');
  await dialog.getByLabel('API key Kustom / OpenAI-compatible').fill(OWN_KEY);
  await dialog.getByRole('button', { name: 'Selesai' }).click();
  await expect(page.getByLabel('Model AI aktif')).toHaveText('gpt-4.1-mini');
  await expect(page.getByLabel('Sisa kuota gratis')).toHaveCount(0);

  const scripted = await request.post(`${CONTROL}/ai-providers/turns`, {
    data: {
      protocol: 'openai',
      turns: [{ tool_calls: [{ name: 'store_overview', input: {} }] }, { text: 'Toko Anda bernama Warung Chat.' }],
    },
  });
  expect(scripted.ok(), await scripted.text()).toBe(true);
  await ask(page, 'Apa nama toko saya?');
  await expect(log(page).getByText('Toko Anda bernama Warung Chat.', { exact: true })).toBeVisible();

  const [body] = await chatBodies(request, admin);
  expect(Object.keys(body)).toEqual(['organization_id', 'mode', 'provider', 'base_url', 'api_key', 'model', 'messages']);
  expect(body).toMatchObject({ mode: 'byok', provider: 'openai', base_url: FAKE_OPENAI_BASE, model: 'gpt-4.1-mini' });
  // The request log holds a fingerprint, never the key.
  expect(String(body.api_key)).toMatch(/^\[kunci disembunyikan sha256:/);
  expect(await (await request.get(`${CONTROL}/requests`)).text()).not.toContain(OWN_KEY);

  const traces = await page.evaluate(async () => {
    const databases = await indexedDB.databases();
    const contents: string[] = [];
    for (const { name } of databases) {
      if (!name) continue;
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const open = indexedDB.open(name);
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      for (const store of Array.from(db.objectStoreNames)) {
        const rows = await new Promise<unknown[]>((resolve) => {
          const all = db.transaction(store).objectStore(store).getAll();
          all.onsuccess = () => resolve(all.result);
          all.onerror = () => resolve([]);
        });
        contents.push(JSON.stringify(rows));
      }
      db.close();
    }
    return [JSON.stringify({ ...localStorage }), JSON.stringify({ ...sessionStorage }), document.cookie, location.href, ...contents].join(
      '\n',
    );
  });
  expect(traces).not.toContain(OWN_KEY);
  expect(JSON.stringify(await context.cookies())).not.toContain(OWN_KEY);
  expect(consoleLines.join('\n')).not.toContain(OWN_KEY);

  // Gone after a reload: the dialog's key field is empty and the chat waits for the free AI again.
  await page.reload();
  await expect(page.getByLabel('Model AI aktif')).toHaveText('Auto');
  await page.getByRole('button', { name: 'Konfigurasi', exact: true }).click();
  await page.getByRole('dialog').getByLabel('API key sendiri').check();
  await expect(page.getByRole('dialog').getByLabel('API key OpenAI')).toHaveValue('');
});

test('changing the provider or the API format empties the key', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  await page.getByRole('button', { name: 'Konfigurasi', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Konfigurasi Asisten AI' });
  await dialog.getByLabel('API key sendiri').check();
  await dialog.getByLabel('API key OpenAI').fill(OWN_KEY);
  await dialog.getByLabel('Penyedia AI').selectOption({ label: 'Kustom / OpenAI-compatible' });
  const key = dialog.getByLabel('API key Kustom / OpenAI-compatible');
  await expect(key).toHaveValue('');
  await dialog.getByLabel('Base URL').fill('https://ai.contoh.test/v1');
  await key.fill(OWN_KEY);
  // A key typed for this address must not go on to an official provider's address.
  await dialog.getByLabel('Format API').selectOption({ label: 'Anthropic Messages' });
  await expect(dialog.getByLabel('Base URL')).toHaveValue('https://api.anthropic.com/v1');
  await expect(key).toHaveValue('');
});

test('a broken stream shows its text, and keeps the question and the conversation', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  expect((await streamKnob(request, admin, { omit_last_event: true })).ok()).toBe(true);
  await ask(page, 'Produk apa yang stoknya menipis?');
  await expect(page.getByRole('alert')).toHaveText('Koneksi jawaban terputus. Pertanyaan tetap tersedia untuk dikirim ulang.' + SUFFIX);
  await expect(field(page)).toHaveValue('Produk apa yang stoknya menipis?');
  await expect(log(page).getByText('Asisten AI', { exact: true })).toHaveCount(0);

  // The next send clears the error and is answered.
  await field(page).press('Enter');
  await expect(log(page).getByText(/Gula Pasir 1 kg/)).toBeVisible();
  await expect(page.getByRole('alert')).toHaveCount(0);
});

test('a question still running after 95 s is given up with its text', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await page.clock.install();
  await openStoreChat(page, edition, admin);
  expect((await streamKnob(request, admin, { omit_last_event: true, hold_open: true })).ok()).toBe(true);
  await ask(page, 'Produk apa yang stoknya menipis?');
  await expect(page.getByRole('button', { name: 'Hentikan' })).toBeVisible();
  await expect(log(page)).toHaveAttribute('aria-busy', 'true');
  await page.clock.runFor(94_000);
  await expect(page.getByRole('button', { name: 'Hentikan' })).toBeVisible();
  await page.clock.runFor(1_500);
  await expect(page.getByRole('alert')).toHaveText(
    'AI membutuhkan waktu terlalu lama. Pertanyaan Anda tetap tersedia untuk dikirim ulang.' + SUFFIX,
  );
  await expect(page.getByRole('button', { name: 'Kirim' })).toBeEnabled();
  await expect(field(page)).toHaveValue('Produk apa yang stoknya menipis?');
});

test('a stopped question shows nothing and leaves the question in the composer', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  expect((await streamKnob(request, admin, { omit_last_event: true, hold_open: true })).ok()).toBe(true);
  await ask(page, 'Produk apa yang stoknya menipis?');
  await page.getByRole('button', { name: 'Hentikan' }).click();
  await expect(field(page)).toHaveValue('Produk apa yang stoknya menipis?');
  await expect(field(page)).toBeEnabled();
  await expect(page.getByRole('button', { name: 'Kirim' })).toBeEnabled();
  await expect(page.getByRole('alert')).toHaveCount(0);
  // The click that stopped sends nothing of its own.
  await page.waitForTimeout(1_000);
  await expect(field(page)).toHaveValue('Produk apa yang stoknya menipis?');
  expect(await chatBodies(request, admin)).toHaveLength(1);
});

function xlsxFile(): Buffer {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(
    book,
    XLSX.utils.aoa_to_sheet([
      ['Produk', 'Terjual'],
      ['Kopi', 12],
      ['Teh', 30],
    ]),
    'Minggu Ini',
  );
  return Buffer.from(XLSX.write(book, { type: 'buffer', bookType: 'xlsx' }) as Buffer);
}

test('a CSV and an XLSX attachment are summarised from their rows', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  const input = page.getByTestId('chat-file-input');
  await input.setInputFiles([
    { name: 'biaya.csv', mimeType: 'text/csv', buffer: Buffer.from('Tanggal,Biaya\n2026-12-01,50000\n2026-12-02,70000\n') },
    { name: 'jualan.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: xlsxFile() },
  ]);
  await expect(page.getByRole('button', { name: 'Hapus lampiran biaya.csv' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Hapus lampiran jualan.xlsx' })).toBeVisible();
  await expect(field(page)).toHaveValue('Bantu analisis lampiran ini untuk bisnis toko saya.');
  await ask(page, 'ringkas lampiran ini');
  await expect(log(page).getByText('Lampiran: biaya.csv, jualan.xlsx')).toBeVisible();
  const summary = log(page).getByText(/^Ringkasan lampiran:/);
  await expect(summary).toContainText('biaya.csv: 2 baris data, kolom Tanggal, Biaya.');
  await expect(summary).toContainText('jualan.xlsx · Minggu Ini: 2 baris data, kolom Produk, Terjual.');
  await expect(summary).toContainText('Terjual: total 42, rata-rata 21, tertinggi 30 (Teh).');
  await expect(page.getByRole('button', { name: /^Hapus lampiran/ })).toHaveCount(0);
  const [body] = await chatBodies(request, admin);
  expect(Object.keys(body)).toEqual(['organization_id', 'mode', 'messages', 'attachments']);

  // A fourth file is refused and the held ones stay.
  await input.setInputFiles([
    { name: 'a.txt', mimeType: 'text/plain', buffer: Buffer.from('satu') },
    { name: 'b.txt', mimeType: 'text/plain', buffer: Buffer.from('dua') },
  ]);
  await expect(page.getByRole('button', { name: 'Hapus lampiran b.txt' })).toBeVisible();
  await input.setInputFiles([
    { name: 'c.txt', mimeType: 'text/plain', buffer: Buffer.from('tiga') },
    { name: 'd.txt', mimeType: 'text/plain', buffer: Buffer.from('empat') },
  ]);
  await expect(page.getByRole('alert')).toHaveText('Maksimal 3 lampiran per pesan.' + SUFFIX);
  await expect(page.getByRole('button', { name: /^Hapus lampiran/ })).toHaveCount(2);
});

test('switching to the MCP tab and back keeps a running question, the conversation and the key', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  await ask(page, 'Apa nama toko saya?');
  await expect(log(page).getByText(/Warung Chat/)).toBeVisible();

  await page.getByRole('button', { name: 'Konfigurasi', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Konfigurasi Asisten AI' });
  await dialog.getByLabel('API key sendiri').check();
  await dialog.getByLabel('API key OpenAI').fill(OWN_KEY);
  await dialog.getByLabel('API Lumaro').check();
  await dialog.getByRole('button', { name: 'Selesai' }).click();

  expect((await streamKnob(request, admin, { event_delay_ms: 150 })).ok()).toBe(true);
  await ask(page, 'Produk apa yang stoknya menipis?');
  await expect(page.getByRole('button', { name: 'Hentikan' })).toBeVisible();
  await page.getByRole('tab', { name: 'MCP' }).click();
  await expect(page.getByRole('tab', { name: 'MCP' })).toHaveAttribute('aria-selected', 'true');
  await expect(log(page)).toBeHidden();
  await page.getByRole('tab', { name: 'Chat Toko' }).click();
  await expect(log(page).getByText(/Warung Chat/)).toBeVisible();
  // The answer's own text: its charts' data tables name the same products, folded away.
  await expect(log(page).getByText(/stoknya menipis[\s\S]*Gula Pasir 1 kg/)).toBeVisible();
  await page.getByRole('button', { name: 'Konfigurasi', exact: true }).click();
  await page.getByRole('dialog').getByLabel('API key sendiri').check();
  await expect(page.getByRole('dialog').getByLabel('API key OpenAI')).toHaveValue(OWN_KEY);
});

test('a question, an answer and a file name with markup show as text', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  const markup = '<img src=x onerror="window.__x=1">';
  await page
    .getByTestId('chat-file-input')
    .setInputFiles([{ name: `${markup}.csv`, mimeType: 'text/csv', buffer: Buffer.from(`Nama,Jumlah\n${markup},1\n`) }]);
  await expect(page.getByRole('button', { name: `Hapus lampiran ${markup}.csv` })).toBeVisible();
  await ask(page, `ringkas lampiran ini ${markup}`);
  await expect(log(page).getByText(`ringkas lampiran ini ${markup}`, { exact: true })).toBeVisible();
  await expect(log(page).getByText(`Lampiran: ${markup}.csv`)).toBeVisible();
  await expect(log(page).getByText(/^Ringkasan lampiran:/)).toContainText(`${markup}.csv: 1 baris data`);
  expect(await page.evaluate(() => (window as { __x?: number }).__x)).toBeUndefined();
  await expect(log(page).locator('img')).toHaveCount(0);
});
