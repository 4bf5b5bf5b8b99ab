import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../../seed/fixture.js';
import { AI_NOW, aiShopFixture } from '../../test-support/ai-shop.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';
import { KEY_MASK, KeyMasker } from './chat-route.js';
import { PROTOCOLS, type Protocol } from './types.js';

const KEY = 'sk-own-4b1c9e0d7a2f6e3b5c8d';
const MODELS: Record<Protocol, string> = { openai: 'gpt-4.1-mini', anthropic: 'claude-sonnet-4-5', gemini: 'gemini-2.5-flash' };

let s: TestServices;
let shop: SeededShop;

beforeAll(async () => {
  s = await startTestServices();
}, 60_000);
afterAll(async () => {
  await s?.close();
});
beforeEach(async () => {
  shop = await s.reset(aiShopFixture());
  await s.control('POST', '/clock', { now: AI_NOW.toISOString() });
});

const script = (protocol: Protocol, turns: unknown[]) => s.control('POST', '/ai-providers/turns', { protocol, turns });
const ask = (protocol: Protocol, extra: Record<string, unknown> = {}) =>
  s.api('POST', '/api/ai-chat', shop.users[0].token, {
    headers: { accept: 'text/event-stream' },
    body: {
      organization_id: shop.stores[0].id,
      mode: 'byok',
      provider: protocol,
      base_url: s.urls.aiProviders![protocol],
      api_key: KEY,
      model: MODELS[protocol],
      messages: [{ role: 'user', content: 'Apa nama toko saya?' }],
      ...extra,
    },
  });
const events = (text: string) =>
  text
    .split('\n\n')
    .filter((block) => block.trim())
    .map((block) => JSON.parse(block.replace(/^data: /, '')));

describe('POST /ai-chat with an own key', () => {
  it.each(PROTOCOLS)('%s: completes a tool round on the shop data and streams the answer', async (protocol) => {
    await script(protocol, [{ tool_calls: [{ name: 'store_overview', input: {} }] }, { text: 'Nama toko Anda Warung Sari.' }]);
    const answer = await ask(protocol);
    expect(answer.status).toBe(200);
    const all = events(answer.text);
    expect(all.filter((e) => e.type === 'status').map((e) => e.phase)).toEqual(['waiting_provider', 'reading_store', 'receiving_answer', 'preparing_result']);
    const done = all.at(-1);
    expect(done).toEqual({ type: 'done', result: { message: 'Nama toko Anda Warung Sari.' } });
    expect(all.filter((e) => e.type === 'delta').map((e) => e.text).join('')).toBe(done.result.message);
    const sent = (await s.control('GET', `/ai-providers/requests?protocol=${protocol}`)).json;
    expect(sent).toHaveLength(2);
    expect(JSON.stringify(sent[1].body)).toContain('Warung Sari');
  });

  it.each([
    { turn: { status: 401 }, status: 400, code: 'invalid_api_key' },
    { turn: { status: 429 }, status: 429, code: 'ai_rate_limit' },
    { turn: { status: 301 }, status: 502, code: 'provider_redirect' },
  ])('answers a provider refusal as status $status with $code', async ({ turn, status, code }) => {
    await script('anthropic', [turn]);
    const answer = await ask('anthropic');
    expect([answer.status, answer.json]).toEqual([status, { code }]);
  });

  it('refuses an address inside the network before any request', async () => {
    const answer = await ask('openai', { base_url: 'https://192.168.1.1/v1' });
    expect([answer.status, answer.json]).toEqual([400, { code: 'invalid_base_url' }]);
  });

  it('sends a failure after the first event as an error event', async () => {
    await script('gemini', [{ text: 'sebagian jawaban yang lalu terputus', chunk_delay_ms: 100, close_after_chunks: 3 }]);
    const all = events((await ask('gemini')).text);
    expect(all.at(-1)).toEqual({ type: 'error', status: 502 });
  });

  it('masks the key when the model echoes it, and keeps it out of the request log', async () => {
    await script('openai', [{ text: `Key Anda adalah ${KEY} ya.` }]);
    const answer = await ask('openai');
    expect(answer.text).not.toContain(KEY);
    expect(events(answer.text).at(-1).result.message).toBe(`Key Anda adalah ${KEY_MASK} ya.`);
    expect((await s.control('GET', '/requests')).text).not.toContain(KEY);
  });
});

describe('POST /ai-chat with an own key and attachments', () => {
  const csv = { name: 'stok.csv', mime_type: 'text/plain', data: 'Produk,Stok\nKopi,4' };
  const png = { name: 'nota.png', mime_type: 'image/png', data: 'iVBORw0KGgo=' };
  const pdf = { name: 'faktur.pdf', mime_type: 'application/pdf', data: 'JVBERi0=' };

  // Where each protocol carries the question's parts, and how a picture and a PDF look in them.
  it.each([
    ['openai', (body: any) => body.messages.at(-1).content, { type: 'image_url', image_url: { url: 'data:image/png;base64,iVBORw0KGgo=' } }, { type: 'file', file: { filename: 'faktur.pdf', file_data: 'data:application/pdf;base64,JVBERi0=' } }],
    ['anthropic', (body: any) => body.messages.at(-1).content, { type: 'image', source: { type: 'base64', media_type: 'image/png', data: 'iVBORw0KGgo=' } }, { type: 'document', source: { type: 'base64', media_type: 'application/pdf', data: 'JVBERi0=' } }],
    ['gemini', (body: any) => body.contents.at(-1).parts, { inline_data: { mime_type: 'image/png', data: 'iVBORw0KGgo=' } }, { inline_data: { mime_type: 'application/pdf', data: 'JVBERi0=' } }],
  ] as const)('%s: hands the files to the model with the last question only', async (protocol, partsOf, picture, document) => {
    await script(protocol, [{ text: 'Sudah saya baca.' }]);
    const answer = await ask(protocol, {
      messages: [
        { role: 'user', content: 'Halo' },
        { role: 'assistant', content: 'Halo juga' },
        { role: 'user', content: 'Ringkas lampiran ini' },
      ],
      attachments: [csv, png, pdf],
    });
    expect(events(answer.text).at(-1)).toEqual({ type: 'done', result: { message: 'Sudah saya baca.' } });
    const [sent] = (await s.control('GET', `/ai-providers/requests?protocol=${protocol}`)).json;
    const parts = partsOf(sent.body);
    expect(parts).toHaveLength(4);
    expect(JSON.stringify(parts[0])).toContain('Ringkas lampiran ini');
    expect(JSON.stringify(parts[1])).toContain('Lampiran \\"stok.csv\\":\\nProduk,Stok\\nKopi,4');
    expect(parts[2]).toEqual(picture);
    expect(parts[3]).toEqual(document);
    expect(JSON.stringify(sent.body).match(/iVBORw0KGgo/g)).toHaveLength(1);
  });

  it.each([
    ['a fourth file', [csv, csv, csv, csv]],
    ['an unknown type', [{ ...csv, mime_type: 'text/html' }]],
    ['a name past 160 characters', [{ ...csv, name: 'x'.repeat(161) }]],
    ['a text past 20,000 characters', [{ ...csv, data: 'x'.repeat(20_001) }]],
    ['data that is no Base64', [{ ...png, data: 'not base64!' }]],
    ['more than 5 MiB in all', [{ ...pdf, data: 'A'.repeat(4_000_000) }, { ...png, data: 'A'.repeat(3_000_000) }]],
  ])('refuses %s as an invalid attachment before asking the provider', async (_name, attachments) => {
    const before = (await s.control('GET', '/ai-providers/requests?protocol=openai')).json.length;
    const answer = await ask('openai', { attachments });
    expect([answer.status, answer.json]).toEqual([400, { code: 'invalid_attachment' }]);
    expect((await s.control('GET', '/ai-providers/requests?protocol=openai')).json).toHaveLength(before);
  });
});

describe('KeyMasker', () => {
  it('masks a key split across any deltas, and only the key', () => {
    const text = `a ${KEY} b ${KEY.slice(0, 10)} c`;
    for (const size of [1, 3, 7, text.length]) {
      const masker = new KeyMasker(KEY);
      let out = '';
      for (let i = 0; i < text.length; i += size) out += masker.push(text.slice(i, i + size));
      expect(out + masker.flush()).toBe(`a ${KEY_MASK} b ${KEY.slice(0, 10)} c`);
    }
  });
});
