// Charts and record drafts in the store chat's answers against the stand-in: a line chart with its data table, a
// product draft saved once across a lost answer, and a sale draft priced and saved with its stock taken once.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expect as baseExpect, test } from '../support/fixtures';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

const expect = baseExpect.configure({ timeout: 15_000 });
const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-draf-123';
const DAY_MS = 86_400_000;

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });
// A sign-in, an answer and the lazy chunk of its card or chart, on a machine that runs other suites beside.
test.describe.configure({ timeout: 60_000 });

interface Admin {
  email: string;
  token: string;
  storeId: string;
  storeName: string;
}

async function seedAdmin(request: APIRequestContext, products: Record<string, unknown>[] = []): Promise<Admin> {
  const email = `admin-${randomUUID()}@toko.test`;
  const storeName = 'Warung Draf';
  const now = Date.now();
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Admin Draf' }],
        stores: [
          {
            name: storeName,
            members: [{ email, role: 'admin' }],
            products: [{ name: 'Kopi Bubuk 165 g', price: 14_500, cogs: 11_900, stock: 40 }, ...products],
            sales: [1, 2, 4].map((days) => ({
              items: [{ product: 0, quantity: days }],
              created_at: new Date(now - days * DAY_MS).toISOString(),
            })),
          },
        ],
      },
    },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  const seeded = await answer.json();
  return { email, token: seeded.users[0].token, storeId: seeded.stores[0].id, storeName };
}

const CHUNK = /\/assets\/(AiResponseChart|AiDraftReview)-[\w-]{8}\.js$/;

// The answers' chunks the page fetched, in order.
function recordAnswerChunks(page: Page): string[] {
  const fetched: string[] = [];
  page.on('request', (request) => {
    const match = CHUNK.exec(new URL(request.url()).pathname);
    if (match) fetched.push(match[1]);
  });
  return fetched;
}

async function openStoreChat(page: Page, edition: 'web' | 'shell', admin: Admin) {
  expect((await callSignIn(page, edition, '/sign-in/email', { email: admin.email, password: PASSWORD })).status).toBe(200);
  await page.goto('/ai-connect');
  await expect(page.getByLabel('Pertanyaan tentang toko')).toBeVisible({ timeout: 20_000 });
}

async function ask(page: Page, text: string) {
  await page.getByLabel('Pertanyaan tentang toko').fill(text);
  await page.getByRole('button', { name: 'Kirim' }).click();
}

async function choose(page: Page, scope: Locator, label: string, option: string) {
  await scope.getByRole('button', { name: new RegExp(label) }).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

const apiHeaders = (admin: Admin) => ({
  Authorization: `Bearer ${admin.token}`,
  'X-Lumaro-Organization': admin.storeId,
  Accept: 'application/json',
});

async function productsNamed(request: APIRequestContext, admin: Admin, name: string) {
  const answer = await request.get(`${API_URL}/products?search=${encodeURIComponent(name)}`, { headers: apiHeaders(admin) });
  const body = await answer.json();
  return ((body.data ?? body) as { id: number; name: string; stock: number; price: number }[]).filter((p) => p.name === name);
}

const draftRequests = async (request: APIRequestContext, admin: Admin, path: string) =>
  (
    (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(admin.email)}`)).json()) as {
      method: string;
      path: string;
      body: { idempotency_key?: string } | null;
    }[]
  ).filter((r) => r.method === 'POST' && r.path.endsWith(path));
const draftPosts = async (request: APIRequestContext, admin: Admin, path: string) => (await draftRequests(request, admin, path)).length;

test('an answer carries a line chart, drawn, with its data table', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  const chunks = recordAnswerChunks(page);
  await openStoreChat(page, edition, admin);
  await ask(page, 'halo');
  await expect(page.getByText('Halo! Saya asisten toko Lumaro.', { exact: false })).toBeVisible();
  await ask(page, 'grafik penjualan 7 hari terakhir');
  const figure = page.getByRole('figure', { name: 'Penjualan harian 7 hari terakhir' });
  await expect(figure).toBeVisible();
  await expect(figure.locator('.recharts-line-curve')).toHaveCount(2);
  await figure.getByText('Lihat data grafik').click();
  const table = figure.getByRole('table');
  await expect(table.getByRole('columnheader')).toHaveText(['Tanggal', 'Pendapatan', 'Laba kotor']);
  await expect(table.getByRole('row')).toHaveCount(8);
  // A day with its year, and the sale of two units two days ago among the amounts.
  await expect(table.getByRole('rowheader').first()).toHaveText(/^\d{1,2} \p{L}{3} \d{4}$/u);
  await expect(table).toContainText('Rp 29.000');
  // The chart's chunk came with the first answer that had a chart, not with the page or a plain answer.
  expect(chunks).toEqual(['AiResponseChart']);
});

test('a product draft is edited, consented and saved once, across an answer that was lost', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await openStoreChat(page, edition, admin);
  await ask(page, 'buatkan draf produk Kopi Susu harga 15rb');
  const card = page.getByRole('region', { name: 'Draf product' });
  await expect(card.getByRole('heading', { name: `Tinjau draf produk · ${admin.storeName}` })).toBeVisible();
  await expect(card.getByLabel('Nama produk')).toHaveValue('Kopi Susu');
  const save = card.getByRole('button', { name: 'Simpan ke Lumaro' });
  const consent = card.getByRole('checkbox');
  await card.getByLabel('HPP (Rp)').fill('9.000');
  await card.getByLabel('Stok awal').fill('12');
  await consent.check();
  // Enter in a field after an edit: the edit took the consent back, so nothing is sent.
  await card.getByLabel('Stok awal').fill('10');
  await expect(consent).not.toBeChecked();
  await card.getByLabel('Stok awal').press('Enter');
  await expect(save).toBeDisabled();
  expect(await draftPosts(request, admin, '/ai-chat/draft-commit')).toBe(0);

  // The browser itself resends a request when a reused connection closes without an answer, so every answer
  // is lost until the card has surely said so; the record was made by the first of them.
  const fault = await request.post(`${CONTROL}/faults`, {
    data: { method: 'POST', path: '/*ai-chat/draft-commit', user: admin.email, commit_then_drop: true, count: 100 },
  });
  expect(fault.ok(), await fault.text()).toBe(true);
  await consent.check();
  await save.click();
  await expect(card.getByRole('alert')).toHaveText('Penyimpanan belum dapat dipastikan. Periksa daftar data sebelum mencoba kembali.');
  await expect(consent).toBeChecked();
  expect(await productsNamed(request, admin, 'Kopi Susu')).toHaveLength(1);
  await request.delete(`${CONTROL}/faults?user=${encodeURIComponent(admin.email)}`);
  await save.click();
  await expect(card.getByRole('status')).toHaveText(new RegExp(`^Tersimpan di ${admin.storeName} · ID \\d+$`));
  const made = await productsNamed(request, admin, 'Kopi Susu');
  expect(made).toMatchObject([{ price: 15_000, stock: 10 }]);
  expect(await card.getByRole('status').textContent()).toContain(`ID ${made[0].id}`);
  const commits = await draftRequests(request, admin, '/ai-chat/draft-commit');
  expect(commits.length).toBeGreaterThanOrEqual(2);
  expect(new Set(commits.map((c) => c.body?.idempotency_key)).size).toBe(1);
});

test('a sale draft is priced as the checkout prices it and saved with its stock taken once', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request, [{ name: 'Kopi Susu', price: 15_000, cogs: 9_000, stock: 10 }]);
  await openStoreChat(page, edition, admin);
  await ask(page, 'catat penjualan 2 kopi susu');
  await expect(page.getByRole('heading', { name: `Draf penjualan · ${admin.storeName}` })).toBeVisible();
  await page.getByRole('button', { name: 'Tinjau draf penjualan' }).click();
  const card = page.getByRole('region', { name: 'Draf sale' });
  await expect(card.getByText('Dari sumber: Kopi Susu · ID usulan')).toBeVisible();
  await expect(card.getByText('Katalog: Kopi Susu · Rp 15.000 · stok 10')).toBeVisible();
  await choose(page, card, 'Metode pembayaran', 'cash');
  const consent = card.getByRole('checkbox');
  await expect(consent).toBeDisabled();
  await card.getByRole('button', { name: 'Hitung dan periksa total' }).click();
  await expect(card.getByText('Total dari katalog: Rp 30.000')).toBeVisible();
  await expect(card.getByText('Item 1: 2 × Rp 15.000')).toBeVisible();
  await consent.check();
  await card.getByRole('button', { name: 'Simpan ke Lumaro' }).click();
  await expect(card.getByRole('status')).toHaveText(new RegExp(`^Tersimpan di ${admin.storeName} · ID \\d+$`));
  expect((await productsNamed(request, admin, 'Kopi Susu'))[0].stock).toBe(8);
  await expect(card.getByRole('button', { name: 'Simpan ke Lumaro' })).toHaveCount(0);
  expect(await draftPosts(request, admin, '/ai-chat/draft-commit')).toBe(1);
});
