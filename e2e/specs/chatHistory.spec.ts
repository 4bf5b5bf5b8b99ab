// The store chat's history against the stand-in: a chat kept, listed, opened after a reload and deleted; two
// windows of one account, where the later save of an older copy is refused and nothing is lost; keys masked in
// the record the service keeps.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { expect as baseExpect, test } from '../support/fixtures';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';
import { SHELL_USER_AGENT_TOKEN, ShellStandIn } from '../support/shellStandIn';

const expect = baseExpect.configure({ timeout: 15_000 });
const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-riwayat-123';
const MASK = '[kunci API disembunyikan]';
const CONFLICT_TEXT = 'Riwayat berubah di perangkat lain atau sudah dihapus. Buka ulang percakapan sebelum melanjutkan.';
const KEPT_NOTE = '30 chat terakhir tersimpan di akun Anda, terpisah per toko. API key dan isi lampiran tidak disimpan.';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL, viewport: { width: 1280, height: 800 } });
// Each test asks the assistant a few questions and reloads.
test.describe.configure({ timeout: 120_000 });

interface Admin {
  email: string;
  id: string;
  token: string;
  storeId: string;
}

async function seedAdmin(request: APIRequestContext): Promise<Admin> {
  const email = `riwayat-${randomUUID()}@toko.test`;
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Pemilik' }],
        stores: [
          {
            name: 'Warung Riwayat',
            members: [{ email, role: 'admin' }],
            products: [
              { name: 'Kopi Bubuk 165 g', price: 14_500, cogs: 11_900, stock: 40 },
              { name: 'Roti Tawar', price: 16_000, cogs: 13_000, stock: 1 },
            ],
          },
        ],
      },
    },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  const seeded = await answer.json();
  const user = seeded.users.find((u: { email: string }) => u.email === email);
  return { email, id: user.id, token: user.token, storeId: seeded.stores[0].id };
}

// What the service keeps, read as the owner.
async function kept(request: APIRequestContext, admin: Admin, id?: string) {
  const answer = await request.get(`${API_URL}/ai-chat/history${id ? `/${id}` : ''}?organization_id=${admin.storeId}`, {
    headers: { Authorization: `Bearer ${admin.token}`, 'X-Lumaro-History-Owner': admin.id, Accept: 'application/json' },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  return answer.json();
}

async function openChat(page: Page, edition: 'web' | 'shell', admin: Admin) {
  expect((await callSignIn(page, edition, '/sign-in/email', { email: admin.email, password: PASSWORD })).status).toBe(200);
  await page.goto('/ai-connect');
  await expect(page.getByRole('complementary', { name: 'Riwayat chat AI' })).toBeVisible({ timeout: 20_000 });
}

async function ask(page: Page, question: string) {
  const field = page.getByRole('textbox', { name: 'Pertanyaan tentang toko' });
  await field.fill(question);
  await page.getByRole('button', { name: 'Kirim' }).click();
  // The composer is emptied once the answer is kept.
  await expect(field).toHaveValue('', { timeout: 30_000 });
}

const panel = (page: Page) => page.getByRole('complementary', { name: 'Riwayat chat AI' });
const log = (page: Page) => page.getByRole('log', { name: 'Percakapan toko' }).or(page.getByLabel('Percakapan toko'));

test('a chat is kept, listed, opened after a reload and deleted', async ({ page, request, edition }) => {
  const admin = await seedAdmin(request);
  await openChat(page, edition, admin);
  await expect(panel(page).getByText('Percakapan Anda akan muncul di sini.')).toBeVisible();

  await ask(page, 'Produk apa yang stoknya menipis?');
  const entry = panel(page).getByRole('button', { name: 'Buka chat: Produk apa yang stoknya menipis?' });
  await expect(entry).toBeVisible();
  await expect(entry).toHaveAttribute('aria-current', 'true');
  await expect(panel(page).getByText(KEPT_NOTE)).toBeVisible();
  const [listed] = await kept(request, admin);
  expect(listed).toMatchObject({ title: 'Produk apa yang stoknya menipis?', version: 1 });
  const answerText = (await kept(request, admin, listed.id)).messages[1].content as string;
  expect(answerText).toContain('Roti Tawar');

  await page.reload();
  await expect(entry).toBeVisible({ timeout: 20_000 });
  await expect(log(page).getByText('Anda', { exact: true })).toHaveCount(0);
  await entry.click();
  await expect(log(page).getByText('Produk apa yang stoknya menipis?')).toBeVisible();
  await expect(log(page).getByText(answerText.split('\n')[0])).toBeVisible();

  // The next answer goes into the same record.
  await ask(page, 'Berapa stok Kopi Bubuk 165 g?');
  await expect.poll(async () => (await kept(request, admin, listed.id)).version).toBe(2);
  expect((await kept(request, admin, listed.id)).messages).toHaveLength(4);

  await entry.hover();
  await panel(page).getByRole('button', { name: 'Hapus chat: Produk apa yang stoknya menipis?' }).click();
  await expect(panel(page).getByText('Percakapan Anda akan muncul di sini.')).toBeVisible();
  // The open chat was the deleted one: the chat starts empty (no message of the user's is shown).
  await expect(log(page).getByText('Anda', { exact: true })).toHaveCount(0);
  expect(await kept(request, admin)).toEqual([]);
  await page.reload();
  await expect(panel(page).getByText('Percakapan Anda akan muncul di sini.')).toBeVisible({ timeout: 20_000 });
});

// Another device of the same account: a browser context of its own (in the shell edition with its own stand-in
// of the shell, as the fixtures give the first one).
async function secondWindow(browser: Browser, edition: 'web' | 'shell') {
  const context = await browser.newContext({
    baseURL: WEB_HOST_URL,
    viewport: { width: 1280, height: 800 },
    ...(edition === 'shell'
      ? { userAgent: `Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) ${SHELL_USER_AGENT_TOKEN}` }
      : {}),
  });
  if (edition === 'shell') await new ShellStandIn().install(context);
  return { context, page: await context.newPage() };
}

test('the later save of an older copy shows the conflict and overwrites nothing', async ({ page, request, edition, browser }) => {
  const admin = await seedAdmin(request);
  await openChat(page, edition, admin);
  await ask(page, 'Produk apa yang stoknya menipis?');
  const title = 'Buka chat: Produk apa yang stoknya menipis?';
  await expect(panel(page).getByRole('button', { name: title })).toBeVisible();

  // The same account on another device opens the chat and goes on with it.
  const other = await secondWindow(browser, edition);
  await openChat(other.page, edition, admin);
  await panel(other.page).getByRole('button', { name: title }).click();
  await expect(log(other.page).getByText('Produk apa yang stoknya menipis?')).toBeVisible();
  await ask(other.page, 'Berapa stok Roti Tawar?');
  const [listed] = await kept(request, admin);
  await expect.poll(async () => (await kept(request, admin, listed.id)).version).toBe(2);
  const otherCopy = (await kept(request, admin, listed.id)).messages;

  // Back on the first device, which still holds version 1: its window gets the focus, then it goes on.
  await page.bringToFront();
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await ask(page, 'Berapa stok Kopi Bubuk 165 g?');
  await expect(panel(page).getByRole('status').filter({ hasText: CONFLICT_TEXT })).toBeVisible();
  expect(await kept(request, admin, listed.id)).toMatchObject({ version: 2, messages: otherCopy });
  // Nothing asked here is lost on this device either.
  await expect(log(page).getByText('Berapa stok Kopi Bubuk 165 g?')).toBeVisible();

  // Opening the chat again gives the other device's copy.
  await panel(page).getByRole('button', { name: title }).click();
  await expect(log(page).getByText('Berapa stok Roti Tawar?')).toBeVisible();
  await expect(log(page).getByText('Berapa stok Kopi Bubuk 165 g?')).toHaveCount(0);
  await expect(panel(page).getByText(KEPT_NOTE)).toBeVisible();
  await other.context.close();
});

test('key-like text never reaches the kept record', async ({ page, request, edition }) => {
  const admin = await seedAdmin(request);
  await openChat(page, edition, admin);
  const question = 'Simpan api_key="rahasia-toko-98765" dan sk-proj-ABCDEFGHIJKLMNOPQRST untuk produk apa yang stoknya menipis?';
  await ask(page, question);
  await expect(panel(page).getByText(KEPT_NOTE)).toBeVisible();
  const [listed] = await kept(request, admin);
  const record = await kept(request, admin, listed.id);
  const stored = JSON.stringify(record);
  expect(stored).not.toContain('rahasia-toko-98765');
  expect(stored).not.toContain('sk-proj-ABCDEFGHIJKLMNOPQRST');
  expect(record.messages[0].content).toBe(`Simpan api_key=${MASK} dan ${MASK} untuk produk apa yang stoknya menipis?`);
  await expect(log(page).getByText('rahasia-toko-98765')).toHaveCount(0);
});

test('a key the model echoes is masked in what is shown and kept', async ({ page, request, edition }) => {
  const admin = await seedAdmin(request);
  const ownKey = `sk-or-v1-riwayat-${randomUUID().replaceAll('-', '')}`;
  const echoed = `Kunci Anda ${ownKey}. Header: Authorization: Bearer tok.en-${randomUUID()} dan gsk_${randomUUID().replaceAll('-', '')}`;
  await openChat(page, edition, admin);
  await panel(page).getByRole('button', { name: 'Konfigurasi' }).click();
  const dialog = page.getByRole('dialog', { name: 'Konfigurasi Asisten AI' });
  await dialog.getByLabel('API key sendiri').check();
  await dialog.getByLabel('Penyedia AI').selectOption('custom');
  await dialog.getByLabel('Base URL').fill('https://localhost:4323/stand-in-ai/openai/v1');
  await dialog.getByLabel('Nama model kustom').fill('uji-riwayat');
  await dialog.getByPlaceholder('Tempel API key Anda').fill(ownKey);
  await dialog.getByRole('button', { name: 'Selesai' }).click();
  const queued = await request.post(`${CONTROL}/ai-providers/turns`, { data: { protocol: 'openai', turns: [{ text: echoed }] } });
  expect(queued.ok(), await queued.text()).toBe(true);

  await ask(page, 'Ulangi kunci saya');
  await expect(log(page).getByText('Header: Authorization:', { exact: false })).toBeVisible();
  await expect(panel(page).getByText(KEPT_NOTE)).toBeVisible();
  const [listed] = await kept(request, admin);
  const record = JSON.stringify(await kept(request, admin, listed.id));
  expect(record).not.toContain(ownKey);
  expect(record).not.toContain('tok.en-');
  expect(record).not.toContain('gsk_');
  expect(record).toContain(`Authorization: ${MASK}`);
  const shown = await log(page).innerText();
  expect(shown).not.toContain('tok.en-');
  expect(shown).not.toContain(ownKey);
});
