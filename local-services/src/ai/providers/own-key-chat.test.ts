import Database from 'better-sqlite3';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { z } from 'zod';
import { request } from '../../test-support/http.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';
import type { AiTool, ToolContext } from '../tools/tool.js';
import { OwnKeyFailure } from './failures.js';
import { MAX_TOOL_ROUNDS, PENDING_CONSENT_TEXT, runOwnKeyChat, type OwnKeySettings } from './own-key-chat.js';
import type { ScriptedTurn } from './fake/script.js';
import { PROTOCOLS, type OwnKeyEvent, type OwnKeyRequest, type Protocol } from './types.js';

const KEY = 'sk-test-9f8e7d6c5b4a39281706';
const MODELS: Record<Protocol, string> = { openai: 'gpt-4.1-mini', anthropic: 'claude-sonnet-4-5', gemini: 'gemini-2.5-flash' };
// Where each protocol carries the key: nowhere else may it appear.
const KEY_HEADER: Record<Protocol, [string, string]> = {
  openai: ['authorization', `Bearer ${KEY}`],
  anthropic: ['x-api-key', KEY],
  gemini: ['x-goog-api-key', KEY],
};

let services: TestServices;
let dir: string;
let db: Database.Database;
const expenseRun = vi.fn(() => ({ id: 1 }));

const tools: AiTool<any, any>[] = [
  {
    name: 'store_overview',
    description: 'Nama toko dan penjualan hari ini.',
    kind: 'read',
    input: z.object({ period: z.enum(['today', 'week']) }),
    run: (context: ToolContext, input: { period: string }) => ({
      ...(context.db.prepare('SELECT name, sales_today FROM shop').get() as object),
      period: input.period,
    }),
  },
  {
    name: 'save_expense',
    description: 'Mencatat pengeluaran.',
    kind: 'write',
    input: z.object({ amount: z.number().int().positive(), description: z.string() }),
    run: expenseRun,
  },
];

beforeAll(async () => {
  services = await startTestServices();
  dir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-own-key-'));
  db = new Database(path.join(dir, 'shop.sqlite'));
  db.exec("CREATE TABLE shop (name TEXT, sales_today INTEGER); INSERT INTO shop VALUES ('Toko Sinar Jaya', 15000);");
}, 60_000);

afterAll(async () => {
  db?.close();
  rmSync(dir, { recursive: true, force: true });
  await services?.close();
});

beforeEach(async () => {
  await services.control('DELETE', '/ai-providers');
  expenseRun.mockClear();
});

const script = async (protocol: Protocol, turns: ScriptedTurn[]) => {
  const answer = await services.control('POST', '/ai-providers/turns', { protocol, turns });
  expect(answer.status).toBe(201);
};
const received = async (protocol?: Protocol) =>
  (await services.control('GET', `/ai-providers/requests${protocol ? `?protocol=${protocol}` : ''}`)).json as { path: string; headers: Record<string, string>; query: Record<string, string>; body: any }[];

function chatRequest(protocol: Protocol, extra: Partial<OwnKeyRequest> = {}): OwnKeyRequest {
  return {
    protocol,
    baseUrl: services.urls.aiProviders![protocol],
    apiKey: KEY,
    model: MODELS[protocol],
    system: 'Anda asisten toko.',
    messages: [{ role: 'user', content: 'Apa nama toko saya dan berapa penjualan hari ini?' }],
    ...extra,
  };
}

async function run(request: OwnKeyRequest, settings: Partial<OwnKeySettings> = {}, signal?: AbortSignal): Promise<OwnKeyEvent[]> {
  const events: OwnKeyEvent[] = [];
  const context = { db, userId: '0b6f3c1e-0d2c-4c55-9a51-0c7c1e7a8f10', organizationId: 'store-1', now: new Date('2026-03-02T05:00:00Z') };
  for await (const event of runOwnKeyChat({ request, tools, context, settings: { ...services.ownKey, ...settings }, signal })) events.push(event);
  return events;
}

async function failureOf(promise: Promise<unknown>): Promise<{ code: string | null; status: number }> {
  const error = await promise.then(
    () => null,
    (e: unknown) => e,
  );
  expect(error).toBeInstanceOf(OwnKeyFailure);
  return { code: (error as OwnKeyFailure).code, status: (error as OwnKeyFailure).status };
}

const textOf = (events: OwnKeyEvent[]) => events.flatMap((e) => (e.type === 'text' ? [e.delta] : [])).join('');

describe('a tool round through each protocol', () => {
  it.each(PROTOCOLS)('%s: the read tool runs on the shop data and the model answers with its result', async (protocol) => {
    await script(protocol, [
      { text: 'Saya cek dulu.', tool_calls: [{ name: 'store_overview', input: { period: 'today' } }] },
      { text: 'Toko Sinar Jaya menjual Rp 15.000 hari ini.' },
    ]);
    const events = await run(chatRequest(protocol));

    expect(textOf(events)).toBe('Saya cek dulu.Toko Sinar Jaya menjual Rp 15.000 hari ini.');
    expect(events.filter((e) => e.type === 'tool').map((e) => e.type === 'tool' && e.phase)).toEqual(['start', 'done']);
    const done = events.at(-1);
    expect(done).toMatchObject({ type: 'done', toolRounds: 1 });
    expect(done?.type === 'done' && done.usage.input_tokens > 0 && done.usage.output_tokens > 0).toBe(true);

    const [first, second] = await received(protocol);
    expect(JSON.stringify(first.body)).toContain('store_overview');
    // The tool's answer, read from the database, went back to the model in the second request.
    expect(JSON.stringify(second.body)).toContain('Toko Sinar Jaya');
    expect(JSON.stringify(second.body)).toContain('15000');
    for (const sent of [first, second]) {
      const [header, value] = KEY_HEADER[protocol];
      expect(sent.headers[header]).toBe(value);
      expect(JSON.stringify({ ...sent, headers: { ...sent.headers, [header]: '' } })).not.toContain(KEY);
    }
  });

  it.each(PROTOCOLS)('%s: a write is proposed for consent, never run, and the model is told so', async (protocol) => {
    await script(protocol, [{ tool_calls: [{ name: 'save_expense', input: { amount: 25000, description: 'Listrik' } }] }, { text: 'Silakan konfirmasi.' }]);
    const events = await run(chatRequest(protocol));
    expect(expenseRun).not.toHaveBeenCalled();
    expect(events).toContainEqual(expect.objectContaining({ type: 'proposal', name: 'save_expense', kind: 'write', input: { amount: 25000, description: 'Listrik' } }));
    expect(JSON.stringify((await received(protocol))[1].body)).toContain(JSON.stringify(PENDING_CONSENT_TEXT).slice(1, -1));
  });

  it('tells the model about bad tool input and unknown tools instead of running them', async () => {
    await script('openai', [{ tool_calls: [{ name: 'store_overview', input: { period: 'kemarin' } }, { name: 'drop_tables', input: {} }] }, { text: 'Maaf.' }]);
    const events = await run(chatRequest('openai'));
    expect(events.filter((e) => e.type === 'tool' && e.phase === 'failed')).toHaveLength(2);
    const toolMessages = (await received('openai'))[1].body.messages.filter((m: { role: string }) => m.role === 'tool');
    expect(toolMessages.map((m: { content: string }) => JSON.parse(m.content).error)).toEqual([expect.stringContaining('period'), 'Alat ini tidak tersedia.']);
  });

  it(`stops offering tools after ${MAX_TOOL_ROUNDS} rounds`, async () => {
    const call = { tool_calls: [{ name: 'store_overview', input: { period: 'week' } }] };
    await script('openai', [call, call, call, call, call, { text: 'Selesai.' }]);
    const events = await run(chatRequest('openai'));
    expect(events.at(-1)).toMatchObject({ type: 'done', toolRounds: MAX_TOOL_ROUNDS });
    const sent = await received('openai');
    expect(sent).toHaveLength(MAX_TOOL_ROUNDS + 1);
    expect(sent.map((s) => s.body.tool_choice)).toEqual(['auto', 'auto', 'auto', 'auto', 'none']);
    expect(events.filter((e) => e.type === 'tool' && e.phase === 'done')).toHaveLength(MAX_TOOL_ROUNDS);
  });
});

describe('provider failures', () => {
  const cases = PROTOCOLS.flatMap((protocol) =>
    [
      { status: 401, code: 'invalid_api_key' },
      { status: 404, code: 'model_unavailable' },
      { status: 429, code: 'ai_rate_limit' },
      { status: 302, code: 'provider_redirect' },
      { status: 308, code: 'provider_redirect' },
      { status: 400, code: null, answered: 400 },
      { status: 500, code: null, answered: 502 },
    ].map((c) => ({ protocol, ...c })),
  );

  it.each(cases)('$protocol $status gives $code, asked once', async ({ protocol, status, code, answered }) => {
    // A redirect that points at another fake endpoint: followed, it would show there.
    const elsewhere = protocol === 'openai' ? 'anthropic' : 'openai';
    await script(protocol, [{ status, location: `${services.urls.aiProviders![elsewhere]}/messages` }, { text: 'kedua' }]);
    const failure = await failureOf(run(chatRequest(protocol)));
    expect(failure.code).toBe(code);
    if (answered) expect(failure.status).toBe(answered);
    expect(await received(protocol)).toHaveLength(1);
    expect(await received(elsewhere)).toHaveLength(0);
  });

  it('refuses a model id that could leave its path segment, before sending', async () => {
    for (const model of ['../../admin', 'gpt 4', 'x?key=1', '']) {
      expect((await failureOf(run(chatRequest('gemini', { model })))).code).toBe('unsupported_model');
    }
    expect(await received()).toHaveLength(0);
  });

  it('refuses a key that could not travel in a header, before sending', async () => {
    for (const apiKey of ['', 'sk-abc\r\nx-injected: 1', 'sk abc']) {
      expect((await failureOf(run(chatRequest('anthropic', { apiKey })))).code).toBe('invalid_api_key');
    }
    expect(await received()).toHaveLength(0);
  });
});

describe('streams that stall or break', () => {
  it('ends a stream held open once the provider stays silent, keeping what arrived', async () => {
    await script('anthropic', [{ text: 'Sebagian jawaban yang panjang', hang_after_chunks: 4 }]);
    const events: OwnKeyEvent[] = [];
    const failure = await failureOf(
      (async () => {
        for await (const event of runOwnKeyChat({ request: chatRequest('anthropic'), tools, context: { db, userId: 'u', organizationId: 's', now: new Date() }, settings: { ...services.ownKey, idleTimeoutMs: 300 } })) events.push(event);
      })(),
    );
    expect(failure).toEqual({ code: null, status: 504 });
    expect(textOf(events)).toBe('Sebagian ');
  });

  it('keeps a slow stream whose chunks keep coming', async () => {
    // The whole answer takes well over the idle limit while no gap comes near it, even on a busy machine.
    const text = 'satu dua tiga empat lima enam';
    await script('gemini', [{ text, chunk_delay_ms: 300 }]);
    expect(textOf(await run(chatRequest('gemini'), { idleTimeoutMs: 1_200 }))).toBe(text);
  });

  it.each(PROTOCOLS)('%s: a connection closed mid-stream is a provider failure, not a finished answer', async (protocol) => {
    await script(protocol, [{ text: 'jawaban yang terpotong di tengah', close_after_chunks: 3 }]);
    expect(await failureOf(run(chatRequest(protocol)))).toEqual({ code: null, status: 502 });
  });

  it.each(PROTOCOLS.flatMap((protocol) => [
    { protocol, status: 429, expected: { code: 'ai_rate_limit', status: 429 } },
    { protocol, status: 529, expected: { code: null, status: 502 } },
  ]))('$protocol: an error $status inside the stream ends it with $expected.code', async ({ protocol, status, expected }) => {
    await script(protocol, [{ text: 'jawaban yang berhenti di tengah jalan', stream_error: { after_chunks: 3, status } }]);
    expect(await failureOf(run(chatRequest(protocol)))).toEqual(expected);
  });

  it("ends the provider request when the caller leaves", async () => {
    await script('openai', [{ text: 'tidak pernah selesai', hang_after_chunks: 2 }]);
    const caller = new AbortController();
    const pending = run(chatRequest('openai'), {}, caller.signal);
    setTimeout(() => caller.abort(), 200);
    expect((await failureOf(pending)).status).toBe(499);
  });
});

describe('addresses', () => {
  const resolve = async (hostname: string) =>
    hostname === 'mixed.provider.test'
      ? [
          { address: '93.184.216.34', family: 4 as const },
          { address: '192.168.1.5', family: 4 as const },
        ]
      : [{ address: '10.0.0.7', family: 4 as const }];

  it.each([
    'http://api.openai.com/v1',
    'https://user:secret@api.openai.com/v1',
    'https://api.openai.com/v1?x=1',
    'https://api.openai.com/v1#top',
    'https://127.0.0.1/v1',
    'https://localhost/v1',
    'https://[::1]/v1',
    'https://[::ffff:127.0.0.1]/v1',
    'https://10.1.2.3/v1',
    'https://172.20.0.1/v1',
    'https://192.168.0.10/v1',
    'https://169.254.169.254/latest',
    'https://[fe80::1]/v1',
    'https://[fd00::5]/v1',
    'https://0.0.0.0/v1',
    'https://internal.provider.test/v1',
    'https://mixed.provider.test/v1',
    'not an address',
  ])('refuses %s with invalid_base_url', async (baseUrl) => {
    const failure = await failureOf(run(chatRequest('openai', { baseUrl }), { resolve }));
    expect(failure).toEqual({ code: 'invalid_base_url', status: 400 });
  });

  it('refuses the fake providers too when the setting does not allow them', async () => {
    expect((await failureOf(run(chatRequest('openai'), { fakeProviders: null }))).code).toBe('invalid_base_url');
    expect(await received()).toHaveLength(0);
  });
});

describe('the key', () => {
  it('stays out of the request log, the console and the database, also when the provider refuses it', async () => {
    const printed: string[] = [];
    const capture = (...args: unknown[]) => void printed.push(args.map(String).join(' '));
    const spies = (['log', 'error', 'warn', 'info'] as const).map((name) => vi.spyOn(console, name).mockImplementation(capture));
    try {
      await script('openai', [{ tool_calls: [{ name: 'store_overview', input: { period: 'today' } }] }, { text: `Key Anda ${KEY.slice(0, 6)}…` }, { status: 401 }]);
      await run(chatRequest('openai'));
      const refused = await failureOf(run(chatRequest('openai')));
      expect(JSON.stringify(refused) + String(refused)).not.toContain(KEY);
      // As the store chat sends it: the key in the body of POST /ai-chat (sent as text too, as fetch does by default).
      const body = { organization_id: 'store-1', mode: 'byok', provider: 'openai', base_url: 'https://api.openai.com/v1', api_key: KEY, model: 'gpt-4.1-mini', messages: [] };
      await services.api('POST', '/ai-chat', null, { body });
      await request('POST', `${services.urls.api}/ai-chat`, { raw: JSON.stringify(body), headers: { 'content-type': 'text/plain;charset=UTF-8' } });
      await request('POST', `${services.urls.api}/ai/byok`, { body: { key: KEY } });
    } finally {
      spies.forEach((spy) => spy.mockRestore());
    }
    const log = await services.control('GET', '/requests');
    expect(log.json.filter((entry: { path: string }) => ['/ai-chat', '/ai/byok'].includes(entry.path))).toHaveLength(3);
    expect(log.text).not.toContain(KEY);
    expect(printed.join('\n')).not.toContain(KEY);
    db.pragma('wal_checkpoint(TRUNCATE)');
    for (const file of readdirSync(dir)) expect(readFileSync(path.join(dir, file)).includes(KEY)).toBe(false);
  });
});
