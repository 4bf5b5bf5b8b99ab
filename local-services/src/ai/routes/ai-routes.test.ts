import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../../seed/fixture.js';
import { AI_NOW, aiShopFixture } from '../../test-support/ai-shop.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';
import { ADMIN } from '../../test-support/shop.js';
import { MONTHLY_ALLOWANCE } from '../quota/quota.js';

let s: TestServices;
let shop: SeededShop;
const admin = () => shop.users[0];
const cashier = () => shop.users[1];
const storeId = () => shop.stores[0].id;

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(aiShopFixture());
  await s.control('POST', '/clock', { now: AI_NOW.toISOString() });
});

const STREAM = { accept: 'text/event-stream' };
const chat = (question: string, user = admin(), headers: Record<string, string> = STREAM, extra: Record<string, unknown> = {}) =>
  s.api('POST', '/api/ai-chat', user.token, {
    headers,
    body: { organization_id: storeId(), mode: 'free', messages: [{ role: 'user', content: question }], ...extra },
  });

function events(body: string): any[] {
  return body
    .split('\n\n')
    .filter((block) => block.trim())
    .map((block) => JSON.parse(block.replace(/^data: /, '')));
}

describe('POST /ai-chat in free mode', () => {
  it('streams the phases, word deltas that make the answer, and the result', async () => {
    const answer = await chat('Apa nama toko saya dan berapa penjualan minggu ini?');
    expect(answer.status).toBe(200);
    expect(answer.headers['content-type']).toBe('text/event-stream; charset=utf-8');
    const all = events(answer.text);
    expect(all.filter((e) => e.type === 'status').map((e) => e.phase)).toEqual([
      'checking_scope',
      'reading_store',
      'receiving_answer',
      'preparing_result',
    ]);
    const deltas = all.filter((e) => e.type === 'delta');
    expect(deltas.length).toBeGreaterThan(10);
    const done = all.at(-1);
    expect(done.type).toBe('done');
    expect(deltas.map((d) => d.text).join('')).toBe(done.result.message);
    expect(done.result.message).toMatch(/^Nama toko Anda: Warung Sari\.\n\nPenjualan minggu ini \(14–17 Desember 2026\): Rp /);
    expect(done.result.context.period_start).toBe('2026-12-13T17:00:00.000Z');
  });

  it('answers a question about a spreadsheet attachment from its rows, and notes pictures it cannot read', async () => {
    const sheet = { name: 'penjualan.xlsx', mime_type: 'text/plain', data: 'Lembar: Desember\nProduk,Jumlah,Harga\nKopi,3,"Rp 14.500"\nTeh,5,Rp 9.000\n' };
    const answer = await chat('ringkas lampiran ini', admin(), { accept: 'application/json' }, { attachments: [sheet] });
    expect(answer.status).toBe(200);
    expect(answer.json.message).toBe(
      [
        'Ringkasan lampiran:',
        '- penjualan.xlsx · Desember: 2 baris data, kolom Produk, Jumlah, Harga.',
        '  - Jumlah: total 8, rata-rata 4, tertinggi 5 (Teh).',
        '  - Harga: total 23.500, rata-rata 11.750, tertinggi 14.500 (Kopi).',
      ].join('\n'),
    );
    const withPicture = await chat('ringkas lampiran ini', admin(), { accept: 'application/json' }, {
      attachments: [sheet, { name: 'nota.png', mime_type: 'image/png', data: 'iVBORw0KGgo=' }],
    });
    expect(withPicture.json.message).toMatch(/\n\nCatatan: mode gratis belum dapat membaca gambar atau PDF/);
    // A question about the store with a file beside it is still answered from the shop's data.
    const aboutStore = await chat('Apa nama toko saya?', admin(), { accept: 'application/json' }, { attachments: [sheet] });
    expect(aboutStore.json.message).toContain('Warung Sari');
  });

  it('refuses a malformed attachment with its own code', async () => {
    const answer = await chat('ringkas lampiran ini', admin(), STREAM, { attachments: [{ name: 'a.exe', mime_type: 'application/x-msdownload', data: 'AA==' }] });
    expect([answer.status, answer.json]).toEqual([400, { code: 'invalid_attachment' }]);
  });

  it('answers one JSON result to a caller that takes no stream, with charts', async () => {
    const answer = await chat('Bagaimana penjualan toko saya 30 hari terakhir?', admin(), { accept: 'application/json' });
    expect(answer.headers['content-type']).toMatch(/^application\/json/);
    expect(answer.json.message).toMatch(/^Penjualan 30 hari terakhir/);
    expect(answer.json.charts[0].id).toBe('sales_trend');
  });

  it.each([
    ['a cashier', () => chat('Berapa penjualan minggu ini?', cashier()), 403, 'not_store_admin'],
    [
      'another user named in X-Lumaro-User',
      () => chat('halo', admin(), { ...STREAM, 'x-lumaro-user': cashier().id }),
      409,
      'SESSION_CHANGED',
    ],
    [
      'another history owner',
      () => chat('halo', admin(), { ...STREAM, 'x-lumaro-history-owner': cashier().id }),
      403,
      'history_owner_mismatch',
    ],
    [
      'a last message from the assistant',
      () =>
        s.api('POST', '/ai-chat', admin().token, {
          body: { organization_id: storeId(), mode: 'free', messages: [{ role: 'assistant', content: 'x' }] },
        }),
      400,
      'invalid_request',
    ],
  ])('refuses %s', async (_, send, status, code) => {
    const answer = await send();
    expect(answer.status).toBe(status);
    expect(answer.json).toEqual({ code });
  });

  it('follows the stream knobs and the fault rules, and logs the request', async () => {
    await s.control('POST', '/ai-streams', { path: '/ai-chat', line_ending: 'crlf', count: 1 });
    const framed = await chat('Berapa penjualan minggu ini?');
    expect(framed.text).toContain('\r\n\r\n');
    expect(framed.text.replace(/\r\n/g, '')).not.toMatch(/\r|\n/);
    await s.control('POST', '/ai-streams', { path: '/ai-chat', error_status: { status: 503, code: 'platform_unavailable' }, count: 1 });
    expect(await chat('halo')).toMatchObject({ status: 503, json: { code: 'platform_unavailable' } });
    await s.control('POST', '/ai-streams', { path: '/ai-chat', json_status: { status: 'running' }, count: 1 });
    expect((await chat('halo')).json).toEqual({ status: 'running' });

    await s.control('POST', '/faults', { path: '/api/ai-chat', status: 502, body: { code: 'x' }, count: 1 });
    expect((await chat('halo')).status).toBe(502);
    const log = await s.control('GET', '/requests?service=api');
    const logged = log.json.filter((e: any) => e.path === '/api/ai-chat');
    expect(logged.at(-1)).toMatchObject({ method: 'POST', user: ADMIN.email, body: { mode: 'free' } });
  });
});

describe('GET /ai/status', () => {
  const status = (user = admin(), headers: Record<string, string> = {}) =>
    s.api('GET', '/ai/status', user.token, { headers: { 'x-lumaro-user': user.id, ...headers } });

  it('counts each answer against the monthly allowance, which resets on the 1st in Jakarta', async () => {
    expect((await status()).json).toEqual({
      available: true,
      byok_configured: false,
      quota: { percentage: 100, remaining: MONTHLY_ALLOWANCE, allowance: MONTHLY_ALLOWANCE, reserved: 0 },
      reason: 'ready',
    });
    await chat('Berapa penjualan minggu ini?');
    const after = (await status()).json.quota;
    expect(after.remaining).toBeLessThan(MONTHLY_ALLOWANCE);
    expect(after.reserved).toBe(0);
    // 1 January 2027, 00:30 in Jakarta (still 31 December in UTC).
    await s.control('POST', '/clock', { now: '2026-12-31T17:30:00.000Z' });
    expect((await status()).json.quota.remaining).toBe(MONTHLY_ALLOWANCE);
  });

  it('refuses a chat the rest of the allowance cannot cover', async () => {
    await s.control('POST', '/ai-quota', { email: ADMIN.email, used: MONTHLY_ALLOWANCE - 100 });
    expect(await chat('Berapa penjualan minggu ini?')).toMatchObject({ status: 429, json: { code: 'quota_exhausted' } });
    expect((await status()).json.quota).toMatchObject({ remaining: 100, percentage: 0 });
  });

  it('reserves the tokens of a running answer and refuses a second one meanwhile', async () => {
    await s.control('POST', '/ai-streams', { path: '/ai-chat', event_delay_ms: 100, count: 1 });
    const running = chat('Berapa penjualan minggu ini?');
    await new Promise((resolve) => setTimeout(resolve, 150));
    expect((await status()).json.quota.reserved).toBeGreaterThan(0);
    expect(await chat('halo')).toMatchObject({ status: 409, json: { code: 'ai_busy' } });
    expect((await running).status).toBe(200);
    expect((await status()).json.quota.reserved).toBe(0);
  });

  it('frees the reservation when the caller leaves mid-stream', async () => {
    await s.control('POST', '/ai-streams', { path: '/ai-chat', event_delay_ms: 500, count: 1 });
    const gone = s.api('POST', '/ai-chat', admin().token, {
      headers: STREAM,
      body: { organization_id: storeId(), mode: 'free', messages: [{ role: 'user', content: 'Berapa penjualan minggu ini?' }] },
      timeoutMs: 350,
    });
    await expect(gone).rejects.toThrow('timed out');
    // The stand-in sees the close at its next write.
    await new Promise((resolve) => setTimeout(resolve, 700));
    expect((await status()).json.quota.reserved).toBe(0);
    expect((await chat('halo')).status).toBe(200);
  });

  it('refuses a user header naming someone else, and a caller without a session', async () => {
    expect(await status(admin(), { 'x-lumaro-user': cashier().id })).toMatchObject({ status: 409, json: { code: 'SESSION_CHANGED' } });
    expect((await s.api('GET', '/ai/status', null)).status).toBe(401);
  });
});
