import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../../seed/fixture.js';
import { AI_NOW, aiShopFixture } from '../../test-support/ai-shop.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';
import { MAX_CONVERSATION_CHARS } from './staff-chat.js';

let s: TestServices;
let shop: SeededShop;
const admin = () => shop.users[0];
const cashier = () => shop.users[1];
const storeId = () => shop.stores[0].id;
const OWN_KEY = 'sk-or-v1-staffkey-0123456789';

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

type User = SeededShop['users'][number];
const newConversation = async (user = cashier()) =>
  (await s.api('POST', '/api/ai/conversations', user.token, { body: { organization_id: storeId() } })).json.id as string;
const chat = (conversation: string, message: string, user = cashier(), extra: Record<string, unknown> = {}) =>
  s.api('POST', '/api/ai/chat', user.token, {
    headers: { accept: 'text/event-stream' },
    body: { id: randomUUID(), conversation_id: conversation, organization_id: storeId(), mode: 'free', message, ...extra },
  });
const confirm = (id: string, approved = true, user: User = cashier()) =>
  s.api('POST', `/api/ai/actions/${id}/confirm`, user.token, { body: { approved } });

function events(body: string): { event: string; data: any }[] {
  return body
    .split('\r\n')
    .join('\n')
    .split('\n\n')
    .filter((block) => block.trim())
    .map((block) => ({
      event: /^event: (.*)$/m.exec(block)![1],
      data: JSON.parse(/^data: ?(.*)$/m.exec(block)![1]),
    }));
}

const stockOf = async (name: string) => {
  const list = await s.api('GET', `/api/products?search=${encodeURIComponent(name)}`, admin().token, { store: storeId() });
  return (list.json.data ?? list.json).find((p: any) => p.name === name).stock as number;
};

async function proposedAction(question: string) {
  const conversation = await newConversation();
  const answer = events((await chat(conversation, question)).text);
  return { conversation, action: answer.find((e) => e.event === 'action')!.data, answer };
}

describe('staff chat conversations and answers', () => {
  it('streams the free assistant answer from the shop data and keeps the conversation for its user and store', async () => {
    const conversation = await newConversation();
    const answer = await chat(conversation, 'Produk apa yang stoknya menipis?');
    expect(answer.status).toBe(200);
    const all = events(answer.text);
    expect(all.at(-1)).toEqual({ event: 'done', data: { actions: [] } });
    const text = all
      .filter((e) => e.event === 'text')
      .map((e) => e.data.text)
      .join('');
    expect(text).toContain('Roti Tawar');
    expect(text).toContain('Gula Pasir 1 kg');

    const list = await s.api('GET', `/api/ai/conversations?organization_id=${storeId()}`, cashier().token);
    expect(list.json.conversations).toEqual([{ id: conversation, updated_at: AI_NOW.toISOString() }]);
    const opened = await s.api('GET', `/api/ai/conversations/${conversation}`, cashier().token);
    expect(opened.json.messages).toEqual([
      { role: 'user', content: 'Produk apa yang stoknya menipis?' },
      { role: 'assistant', content: text },
    ]);
    // Another member sees neither the list entry nor the conversation.
    expect((await s.api('GET', `/api/ai/conversations?organization_id=${storeId()}`, admin().token)).json.conversations).toEqual([]);
    expect((await s.api('GET', `/api/ai/conversations/${conversation}`, admin().token)).status).toBe(404);
    expect((await chat(conversation, 'halo', admin())).status).toBe(404);
  });

  it('answers a repeated request id with its status instead of answering again', async () => {
    const conversation = await newConversation();
    const id = randomUUID();
    const first = await chat(conversation, 'halo', cashier(), { id });
    expect(first.status).toBe(200);
    const again = await chat(conversation, 'halo', cashier(), { id });
    expect(again.headers['content-type']).toMatch(/^application\/json/);
    expect(again.json).toEqual({ status: 'complete' });
    expect((await s.api('GET', `/api/ai/conversations/${conversation}`, cashier().token)).json.messages).toHaveLength(2);
  });

  it.each([
    ['quota', async () => s.control('POST', '/ai-quota', { email: cashier().email, used: 300_000 }), 429, 'QUOTA_EXHAUSTED'],
    ['another user named in the header', async () => {}, 409, 'SESSION_CHANGED'],
  ])('refuses by code: %s', async (name, prepare, status, code) => {
    const conversation = await newConversation();
    await prepare();
    const headers = name.startsWith('another') ? { 'x-lumaro-user': admin().id } : {};
    const answer = await s.api('POST', '/api/ai/chat', cashier().token, {
      headers,
      body: { id: randomUUID(), conversation_id: conversation, organization_id: storeId(), mode: 'free', message: 'halo' },
    });
    expect([answer.status, answer.json.code]).toEqual([status, code]);
  });

  it('refuses a second chat while one runs (busy), and a conversation grown too large', async () => {
    const conversation = await newConversation();
    await s.control('POST', '/ai-streams', { path: '/*', user: cashier().email, event_delay_ms: 1_000, close_after_bytes: 1, count: 1 });
    const held = chat(conversation, 'halo');
    // The held answer keeps its quota reservation until it ends.
    while (!(await s.api('GET', '/api/ai/status', cashier().token)).json.quota.reserved) await new Promise((r) => setTimeout(r, 50));
    const busy = await chat(conversation, 'halo lagi');
    expect([busy.status, busy.json.code]).toEqual([409, 'AI_BUSY']);
    await held.catch(() => {});

    const big = await newConversation();
    const part = 'x'.repeat(6_000);
    for (let i = 0; i < Math.floor(MAX_CONVERSATION_CHARS / 6_200); i++) expect((await chat(big, part)).status).toBe(200);
    const tooLarge = await chat(big, part);
    expect([tooLarge.status, tooLarge.json.code]).toEqual([413, 'CONTEXT_TOO_LARGE']);
  });

  it('limits the chats a user sends in a minute', async () => {
    const conversation = await newConversation();
    const codes: number[] = [];
    for (let i = 0; i < 21; i++) codes.push((await chat(conversation, 'halo')).status);
    expect(codes.slice(0, 20).every((c) => c === 200)).toBe(true);
    const last = await chat(conversation, 'halo');
    expect(last.json.code).toBe('AI_RATE_LIMIT');
  });
});

describe('staff actions', () => {
  it('proposes a stock change as a pending action that runs once however often it is confirmed', async () => {
    const before = await stockOf('Kopi Bubuk 165 g');
    const { action, conversation } = await proposedAction('ubah stok kopi bubuk jadi 20');
    expect(action).toMatchObject({
      tool: 'adjust_stock',
      status: 'pending',
      expires_at: new Date(AI_NOW.getTime() + 600_000).toISOString(),
    });
    expect(action.arguments.idempotency_key).toMatch(/^[0-9a-f-]{36}$/);
    expect(await stockOf('Kopi Bubuk 165 g')).toBe(before);

    const answers = await Promise.all([confirm(action.id), confirm(action.id), confirm(action.id)]);
    expect(answers.map((a) => a.status).sort()).toEqual([200, 409, 409]);
    expect(answers.filter((a) => a.status === 409).every((a) => a.json.code === 'ACTION_EXPIRED_OR_PROCESSED')).toBe(true);
    expect(answers.find((a) => a.status === 200)!.json.status).toBe('completed');
    expect(await stockOf('Kopi Bubuk 165 g')).toBe(20);
    const opened = await s.api('GET', `/api/ai/conversations/${conversation}`, cashier().token);
    expect(opened.json.actions[0].status).toBe('completed');
  });

  it.each([
    ['expired', async () => s.control('POST', '/clock', { now: new Date(AI_NOW.getTime() + 600_000).toISOString() }), cashier, 409],
    ['another user', async () => {}, admin, 404],
  ])('refuses to run an action that is %s', async (_name, prepare, user, status) => {
    const before = await stockOf('Kopi Bubuk 165 g');
    const { action } = await proposedAction('ubah stok kopi bubuk jadi 20');
    await prepare();
    expect((await confirm(action.id, true, user())).status).toBe(status);
    expect(await stockOf('Kopi Bubuk 165 g')).toBe(before);
  });

  // A test's own shorter wait: only that account's next actions, and the usual wait again after a reset.
  it('keeps a shorter wait set for one account to that account', async () => {
    await s.control('POST', '/clock', { now: null });
    const set = await s.control('POST', '/ai-action-lifetime', { email: cashier().email, ms: 300 });
    expect(set.status).toBe(200);
    const before = await stockOf('Kopi Bubuk 165 g');
    const proposedAt = Date.now();
    const { action } = await proposedAction('ubah stok kopi bubuk jadi 20');
    const wait = Date.parse(action.expires_at) - proposedAt;
    expect(wait).toBeGreaterThanOrEqual(300 - 5);
    expect(wait).toBeLessThan(300 + 5_000);
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, Date.parse(action.expires_at) - Date.now()) + 50));
    expect((await confirm(action.id)).json.code).toBe('ACTION_EXPIRED_OR_PROCESSED');
    expect(await stockOf('Kopi Bubuk 165 g')).toBe(before);

    const adminConversation = (await s.api('POST', '/api/ai/conversations', admin().token, { body: { organization_id: storeId() } })).json
      .id;
    const adminAnswer = events((await chat(adminConversation, 'ubah stok kopi bubuk jadi 20', admin())).text);
    const adminAction = adminAnswer.find((e) => e.event === 'action')!.data;
    expect(Date.parse(adminAction.expires_at) - Date.now()).toBeGreaterThan(500_000);

    shop = await s.reset(aiShopFixture());
    await s.control('POST', '/clock', { now: null });
    const after = await proposedAction('ubah stok kopi bubuk jadi 20');
    expect(Date.parse(after.action.expires_at) - Date.now()).toBeGreaterThan(500_000);
  });

  it.each([
    ['no account', { email: 'tidak-ada@toko.test', ms: 300 }],
    ['no wait', { ms: 0 }],
    ['a longer wait than usual', { ms: 600_001 }],
    ['a fraction', { ms: 1.5 }],
  ])('refuses a shorter wait for %s', async (_name, body) => {
    const answer = await s.control('POST', '/ai-action-lifetime', { email: cashier().email, ...body });
    expect(answer.status).toBe(400);
  });

  it('cancels without running, and a cancelled action cannot be confirmed', async () => {
    const before = await stockOf('Kopi Bubuk 165 g');
    const { action } = await proposedAction('ubah stok kopi bubuk jadi 20');
    expect((await confirm(action.id, false)).json.status).toBe('cancelled');
    expect((await confirm(action.id)).json.code).toBe('ACTION_EXPIRED_OR_PROCESSED');
    expect(await stockOf('Kopi Bubuk 165 g')).toBe(before);
  });

  it('creates a print job for a confirmed report print and answers its print address', async () => {
    const { action } = await proposedAction('cetak laporan mingguan 80mm');
    expect(action.tool).toBe('print_report');
    const done = await confirm(action.id);
    const result = JSON.parse(done.json.result.content[0].text);
    expect(result.print_url).toMatch(new RegExp(`^/laporan/cetak\\?job=[0-9a-f-]{36}&store=${storeId()}$`));
    expect(result.paper).toBe('80mm');
  });
});

describe('the own key', () => {
  const script = (turns: unknown[]) => s.control('POST', '/ai-providers/turns', { protocol: 'openai', turns });

  it('tests a key against its provider and keeps none that is refused', async () => {
    await script([{ status: 401 }]);
    const refused = await s.api('POST', '/api/ai/byok', cashier().token, { body: { key: OWN_KEY } });
    expect([refused.status, refused.json.code]).toEqual([400, 'AI_CREDENTIAL_REJECTED']);
    expect((await s.api('GET', '/api/ai/status', cashier().token)).json.byok_configured).toBe(false);
    expect((await s.api('POST', '/api/ai/byok', cashier().token, { body: { key: 'short' } })).status).toBe(400);
  });

  it('stores a working key, answers with it, never returns or logs it, and removes it', async () => {
    await s.control('DELETE', '/ai-providers');
    await script([{ text: 'ok' }, { text: 'Jawaban dari key pribadi.' }]);
    const saved = await s.api('POST', '/api/ai/byok', cashier().token, { body: { key: OWN_KEY } });
    expect(saved.status).toBe(200);
    expect(saved.text).not.toContain(OWN_KEY);
    const status = await s.api('GET', '/api/ai/status', cashier().token);
    expect(status.json.byok_configured).toBe(true);
    expect(status.text).not.toContain(OWN_KEY);

    const conversation = await newConversation();
    const answer = events((await chat(conversation, 'halo', cashier(), { mode: 'byok' })).text);
    expect(
      answer
        .filter((e) => e.event === 'text')
        .map((e) => e.data.text)
        .join(''),
    ).toBe('Jawaban dari key pribadi.');
    expect(answer.at(-1)!.event).toBe('done');
    const received = (await s.control('GET', '/ai-providers/requests?protocol=openai')).json;
    expect(received.map((r: any) => r.headers.authorization)).toEqual([`Bearer ${OWN_KEY}`, `Bearer ${OWN_KEY}`]);
    const log = await s.control('GET', '/requests?service=api');
    expect(JSON.stringify(log.json)).not.toContain(OWN_KEY);

    await s.api('DELETE', '/api/ai/byok', cashier().token);
    expect((await s.api('GET', '/api/ai/status', cashier().token)).json.byok_configured).toBe(false);
    const without = await chat(conversation, 'halo', cashier(), { mode: 'byok' });
    expect([without.status, without.json.code]).toEqual([400, 'AI_CREDENTIAL_REJECTED']);
  });
});
