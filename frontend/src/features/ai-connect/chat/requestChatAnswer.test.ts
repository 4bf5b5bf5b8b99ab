import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('@/lib/api/authHeaders', () => ({ authHeaders: async (extra: Record<string, string>) => ({ ...extra, 'X-Lumaro-Organization': 'store-1' }) }));

import { ChatRequestError } from './chatRequestErrorText';
import { BROKEN_STREAM_TEXT, ChatNetworkError, chatRequestBody, requestChatAnswer, STALE, UNREADABLE_ANSWER_TEXT } from './requestChatAnswer';

const fetchMock = vi.fn();
beforeEach(() => {
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

const stream = (events: unknown[], tail = '') =>
  new Response(events.map((event) => `data: ${typeof event === 'string' ? event : JSON.stringify(event)}\n\n`).join('') + tail, {
    status: 200,
    headers: { 'Content-Type': 'text/event-stream; charset=utf-8' },
  });
const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

function listener(current = () => true) {
  const phases: string[] = [];
  const texts: string[] = [];
  const value = {
    isCurrent: current,
    phase: (phase: string) => void phases.push(phase),
    text: (text: string) => void texts.push(text),
  };
  return { phases, texts, value };
}

const FREE_BODY = chatRequestBody('store-1', [{ role: 'user', content: 'Halo' }], [], null);
const done = { type: 'done', result: { message: 'Jawaban' } };

async function run(response: Response, current?: () => boolean) {
  fetchMock.mockResolvedValue(response);
  const seen = listener(current);
  const outcome = await requestChatAnswer(FREE_BODY, new AbortController().signal, seen.value).then(
    (answer) => ({ answer }),
    (error: Error) => ({ error }),
  );
  return { ...outcome, phases: seen.phases, texts: seen.texts };
}

describe('the event table', () => {
  it.each([
    ['a known phase changes the phase', [{ type: 'status', phase: 'reading_store' }, done], ['reading_store'], []],
    ['an unknown phase changes nothing', [{ type: 'status', phase: 'thinking' }, { type: 'status' }, done], [], []],
    ['an unknown type changes nothing', [{ type: 'chart', text: 'x' }, done], [], []],
    ['a delta without text changes nothing', [{ type: 'delta', text: 5 }, done], [], []],
    ['deltas grow the text, a reset empties it', [{ type: 'delta', text: 'a' }, { type: 'delta', text: 'b' }, { type: 'reset' }, { type: 'delta', text: 'c' }, done], [], ['a', 'ab', '', 'c']],
    ['an error event without a numeric status is ignored', [{ type: 'error', status: '500' }, done], [], []],
  ])('%s', async (_name, events, phases, texts) => {
    const result = await run(stream(events));
    expect(result).toMatchObject({ answer: { message: 'Jawaban' }, phases, texts });
  });

  it.each([
    ['a done without result, then the end', [{ type: 'done' }]],
    ['no done at all', [{ type: 'delta', text: 'a' }]],
    ['data that is not JSON', ['{nope', done]],
    ['an event that is not an object with a type', [[1, 2], done]],
    ['an answer text past 12,100 characters', [{ type: 'delta', text: 'x'.repeat(12_000) }, { type: 'delta', text: 'x'.repeat(101) }, done]],
  ])('%s shows the broken-connection text', async (_name, events) => {
    const { error } = (await run(stream(events))) as { error: Error };
    expect(error).toBeInstanceOf(ChatRequestError);
    expect(error.message).toBe(BROKEN_STREAM_TEXT);
  });

  it('takes a text of exactly 12,100 characters', async () => {
    const { texts } = await run(stream([{ type: 'delta', text: 'x'.repeat(12_100) }, done]));
    expect(texts.at(-1)).toHaveLength(12_100);
  });

  it('shows a done event whose closing empty line never came as a broken connection', async () => {
    const { error } = (await run(stream([{ type: 'delta', text: 'a' }], `data: ${JSON.stringify(done)}\n`))) as { error: Error };
    expect(error.message).toBe(BROKEN_STREAM_TEXT);
  });

  it('words an error event by its status and code', async () => {
    const { error } = (await run(stream([{ type: 'delta', text: 'a' }, { type: 'error', status: 502, code: 'invalid_api_key' }, done]))) as { error: Error };
    expect(error).toBeInstanceOf(ChatRequestError);
    expect(error.message).toBe('API key ditolak penyedia AI. Periksa key dan akun penyedia Anda.');
  });

  it('stops reading, with nothing shown, once the request is no longer the running one', async () => {
    let current = true;
    fetchMock.mockResolvedValue(stream([{ type: 'delta', text: 'a' }, { type: 'delta', text: 'b' }, done]));
    const seen = listener(() => current);
    seen.value.text = (text: string) => {
      seen.texts.push(text);
      current = false;
    };
    await expect(requestChatAnswer(FREE_BODY, new AbortController().signal, seen.value)).resolves.toBe(STALE);
    expect(seen.texts).toEqual(['a']);
  });
});

describe('the answer without a stream and the refusals', () => {
  it.each([
    ['a JSON result', json(200, { message: 'Hai', context: {} }), { answer: { message: 'Hai', context: {} } }],
    ['a refusal by code', json(429, { code: 'quota_exhausted' }), { error: 'Sisa kuota gratis belum cukup. Gunakan API key sendiri atau tunggu reset bulanan.' }],
    ['a refusal by status without a body', new Response('oops', { status: 401 }), { error: 'Sesi berakhir. Masuk kembali ke Lumaro untuk melanjutkan chat.' }],
    ['an unreadable success', new Response('not json', { status: 200, headers: { 'Content-Type': 'application/json' } }), { error: UNREADABLE_ANSWER_TEXT }],
  ])('%s', async (_name, response, expected) => {
    const result = await run(response);
    if ('answer' in expected) expect(result).toMatchObject({ answer: expected.answer });
    else expect((result as { error: Error }).error.message).toBe(expected.error);
  });

  it('tells a server out of reach apart from a refusal', async () => {
    fetchMock.mockRejectedValue(new TypeError('Failed to fetch'));
    await expect(requestChatAnswer(FREE_BODY, new AbortController().signal, listener().value)).rejects.toBeInstanceOf(ChatNetworkError);
  });

  it('posts to /ai-chat asking for a stream, uncached, with the store headers', async () => {
    fetchMock.mockResolvedValue(json(200, { message: 'Hai' }));
    await requestChatAnswer(FREE_BODY, new AbortController().signal, listener().value);
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe('/api/ai-chat');
    expect(init).toMatchObject({ method: 'POST', cache: 'no-store', headers: { 'Content-Type': 'application/json', Accept: 'text/event-stream', 'X-Lumaro-Organization': 'store-1' } });
  });
});

describe('chatRequestBody', () => {
  const messages = [{ role: 'user' as const, content: 'Halo' }];
  const file = { name: 'a.csv', mime_type: 'text/plain' as const, data: 'a,b' };

  it.each([
    ['free without attachments', null, [], ['organization_id', 'mode', 'messages']],
    ['free with attachments', null, [file], ['organization_id', 'mode', 'messages', 'attachments']],
    ['own key', { protocol: 'anthropic' as const, baseUrl: ' https://x.test/v1 ', key: ' sk-k ', model: ' m ' }, [], ['organization_id', 'mode', 'provider', 'base_url', 'api_key', 'model', 'messages']],
  ])('%s: keys in order', (_name, ownKey, attachments, keys) => {
    const body = chatRequestBody('store-1', messages, attachments, ownKey);
    expect(Object.keys(body)).toEqual(keys);
    if (ownKey) expect(body).toMatchObject({ mode: 'byok', provider: 'anthropic', base_url: 'https://x.test/v1', api_key: 'sk-k', model: 'm' });
    else expect(JSON.stringify(body)).not.toContain('api_key');
  });
});
