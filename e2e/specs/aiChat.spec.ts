// The staff AI chat against the stand-in: a store member's streamed answer from the shop's data, an action
// confirmed once, an interrupted stream, a refusal by code, and the own-key mode through the fake provider.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expect as baseExpect, test } from '../support/fixtures';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

const expect = baseExpect.configure({ timeout: 15_000 });
const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-asisten-123';
const OWN_KEY = 'sk-or-v1-e2e-0123456789abcdef';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });

interface Member {
  email: string;
  token: string;
  storeId: string;
}

async function seedMember(request: APIRequestContext): Promise<Member> {
  const tag = randomUUID();
  const owner = `pemilik-${tag}@toko.test`;
  const email = `staf-${tag}@toko.test`;
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [
          { email: owner, password: PASSWORD, name: 'Pemilik' },
          { email, password: PASSWORD, name: 'Staf' },
        ],
        stores: [
          {
            name: 'Warung Asisten',
            members: [
              { email: owner, role: 'admin' },
              { email, role: 'user' },
            ],
            products: [
              { name: 'Kopi Bubuk 165 g', price: 14_500, cogs: 11_900, stock: 40 },
              { name: 'Gula Pasir 1 kg', price: 17_500, cogs: 15_000, stock: 3 },
              { name: 'Roti Tawar', price: 16_000, cogs: 13_000, stock: 1 },
            ],
          },
        ],
      },
    },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  const seeded = await answer.json();
  return { email, token: seeded.users.find((u: { email: string }) => u.email === email).token, storeId: seeded.stores[0].id };
}

async function openChat(page: Page, edition: 'web' | 'shell', member: Member) {
  expect((await callSignIn(page, edition, '/sign-in/email', { email: member.email, password: PASSWORD })).status).toBe(200);
  await page.goto('/ai');
  await expect(page.getByRole('heading', { name: 'Lumaro AI' })).toBeVisible({ timeout: 20_000 });
}

async function ask(page: Page, text: string) {
  await page.getByLabel('Pesan untuk Lumaro AI').fill(text);
  await page.getByRole('button', { name: 'Kirim ↑' }).click();
}

const chatPosts = async (request: APIRequestContext, email: string) =>
  (
    (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(email)}`)).json()) as {
      method: string;
      path: string;
    }[]
  ).filter((r) => r.method === 'POST' && r.path.endsWith('/ai/chat')).length;

// Whether the whole element shows: inside the log's scrolled area and inside the viewport.
const fullyInView = (element: Locator) =>
  element.evaluate((node) => {
    const log = node.closest('.ai-messages')!.getBoundingClientRect();
    const box = node.getBoundingClientRect();
    return box.top >= log.top - 1 && box.bottom <= log.bottom + 1 && box.top >= -1 && box.bottom <= innerHeight + 1;
  });

async function stockOf(request: APIRequestContext, member: Member, name: string): Promise<number> {
  const answer = await request.get(`${API_URL}/products?search=${encodeURIComponent(name)}`, {
    headers: { Authorization: `Bearer ${member.token}`, 'X-Lumaro-Organization': member.storeId, Accept: 'application/json' },
  });
  const body = await answer.json();
  return (body.data ?? body).find((p: { name: string }) => p.name === name).stock;
}

test('a member asks about low stock, gets a streamed answer, and confirms a stock change once', async ({ page, edition, request }) => {
  const member = await seedMember(request);
  // A low screen, so the log overflows and the proposed action arrives below its fold.
  await page.setViewportSize({ width: 1280, height: 560 });
  await openChat(page, edition, member);
  await page.getByRole('button', { name: 'Produk apa yang stoknya menipis?' }).click();
  await page.getByRole('button', { name: 'Kirim ↑' }).click();
  const answer = page.locator('.ai-message.assistant').last();
  await expect(answer).toContainText('Roti Tawar');
  await expect(answer).toContainText('Gula Pasir 1 kg');
  await expect(page.getByText('Kuota gratis')).toBeVisible();
  expect(await chatPosts(request, member.email)).toBe(1);

  await ask(page, 'ubah stok kopi bubuk jadi 20');
  const box = page.getByRole('region', { name: 'Konfirmasi tindakan' });
  await expect(box.getByText('Ubah stok')).toBeVisible();
  await expect.poll(() => fullyInView(box)).toBe(true);
  await expect(box).not.toContainText('idempotency');
  await box.getByRole('button', { name: 'Konfirmasi' }).click();
  await expect(box.getByText('Tindakan diproses. Untuk cetak, periksa antrean dan printer.')).toBeVisible();
  await expect(box.getByRole('button', { name: 'Konfirmasi' })).toHaveCount(0);
  expect(await stockOf(request, member, 'Kopi Bubuk 165 g')).toBe(20);
  expect(await chatPosts(request, member.email)).toBe(2);
});

// The member's own short wait: the stand-in's clock is shared with the tests beside this one.
test('an action left past its wait turns its confirmation off and changes nothing', async ({ page, edition, request }) => {
  const member = await seedMember(request);
  const lifetime = await request.post(`${CONTROL}/ai-action-lifetime`, { data: { email: member.email, ms: 4_000 } });
  expect(lifetime.ok(), await lifetime.text()).toBe(true);
  await openChat(page, edition, member);
  await ask(page, 'ubah stok kopi bubuk jadi 20');
  const box = page.getByRole('region', { name: 'Konfirmasi tindakan' });
  await expect(box.getByText('Ubah stok')).toBeVisible();
  const button = box.getByRole('button', { name: 'Konfirmasi' });
  await expect(button).toBeEnabled();
  await expect(button).toBeDisabled({ timeout: 15_000 });
  await expect(box.getByText(/^Berlaku sampai /)).toBeVisible();
  expect(await stockOf(request, member, 'Kopi Bubuk 165 g')).toBe(40);
});

test('an interrupted stream and a refusal by code are shown, and nothing is sent again', async ({ page, edition, request }) => {
  const member = await seedMember(request);
  await openChat(page, edition, member);
  const knob = await request.post(`${CONTROL}/ai-streams`, {
    data: { path: '/*ai/chat', user: member.email, omit_last_event: true, count: 1 },
  });
  expect(knob.ok(), await knob.text()).toBe(true);
  await ask(page, 'Produk apa yang stoknya menipis?');
  await expect(page.getByRole('alert')).toHaveText(
    'Koneksi terputus sebelum hasil dipastikan. Muat ulang riwayat; permintaan tidak diulang otomatis.',
  );
  await expect(page.locator('.ai-message.assistant').last()).toContainText('Roti Tawar');

  await request.post(`${CONTROL}/ai-quota`, { data: { email: member.email, used: 300_000 } });
  await ask(page, 'halo');
  await expect(page.getByRole('alert')).toHaveText('Sisa kuota belum cukup untuk permintaan ini. Gunakan BYOK atau tunggu reset bulanan.');
  await page.waitForTimeout(300);
  expect(await chatPosts(request, member.email)).toBe(2);
});

test('the own-key mode answers through the fake provider after the key is tested and kept', async ({ page, edition, request }) => {
  const member = await seedMember(request);
  await openChat(page, edition, member);
  await page.getByLabel('BYOK · key pribadi').check();
  const key = page.getByLabel('API key pribadi');
  await key.fill(OWN_KEY);
  await page.getByRole('button', { name: 'Simpan & uji key' }).click();
  await expect(key).toHaveValue('');
  await expect(key).toHaveAttribute('placeholder', 'Key sudah tersimpan');
  await ask(page, 'halo');
  // The fake provider's own answer (its queue of scripted turns is shared by the tests that run beside this one).
  await expect(page.locator('.ai-message.assistant').last()).toContainText('Halo! Ini jawaban dari penyedia AI uji.');
  await expect(page.locator('.ai-message.assistant').last()).toContainText('Lumaro AI · BYOK');
  const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }) + location.href);
  expect(stored).not.toContain(OWN_KEY);
});
