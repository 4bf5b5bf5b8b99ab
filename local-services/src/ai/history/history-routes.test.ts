import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../../seed/fixture.js';
import { AI_NOW, aiShopFixture } from '../../test-support/ai-shop.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';

let s: TestServices;
let shop: SeededShop;
type User = SeededShop['users'][number];
const admin = () => shop.users[0];
const cashier = () => shop.users[1];
const outsider = () => shop.users[2];
const storeId = () => shop.stores[0].id;

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(aiShopFixture());
  await setClock(AI_NOW.getTime());
});

const setClock = (ms: number) => s.control('POST', '/clock', { now: new Date(ms).toISOString() });
const pair = (question: string, answer = 'Jawaban.') => [
  { role: 'user', content: question },
  { role: 'assistant', content: answer },
];

function call(method: string, id: string | null, user: User = admin(), options: { body?: unknown; owner?: string | null; store?: string } = {}) {
  const headers: Record<string, string> = {};
  const owner = options.owner === undefined ? user.id : options.owner;
  if (owner !== null) headers['x-lumaro-history-owner'] = owner;
  const path = `/api/ai-chat/history${id ? `/${id}` : ''}?organization_id=${encodeURIComponent(options.store ?? storeId())}`;
  return s.api(method, path, user.token, { headers, body: options.body });
}
const save = (id: string, version: number, messages: unknown, user?: User, extra: Record<string, unknown> = {}) =>
  call('PUT', id, user, { body: { version, messages, ...extra } });

describe('store chat history records', () => {
  it('saves with versions that change only on saves, and refuses a save based on another version', async () => {
    const id = randomUUID();
    const first = await save(id, 0, pair('  Berapa   omzet\nhari ini?  '));
    expect(first.status).toBe(200);
    expect(first.json).toEqual({ id, title: 'Berapa omzet hari ini?', updatedAt: AI_NOW.getTime(), version: 1, messages: pair('  Berapa   omzet\nhari ini?  ') });

    const longer = [...pair('Berapa omzet hari ini?'), ...pair('Dan kemarin?', 'Rp 10.000')];
    await setClock(AI_NOW.getTime() + 60_000);
    const second = await save(id, 1, longer);
    expect(second.json).toMatchObject({ version: 2, updatedAt: AI_NOW.getTime() + 60_000 });

    // Lists and reads leave the version alone.
    expect((await call('GET', null)).json).toEqual([{ id, title: 'Berapa omzet hari ini?', updatedAt: AI_NOW.getTime() + 60_000, version: 2 }]);
    expect((await call('GET', id)).json).toMatchObject({ version: 2, messages: longer });

    // A copy based on version 1 (or a second "new" chat with the same id) is refused; nothing is overwritten.
    for (const stale of [1, 0, 3]) {
      const refused = await save(id, stale, pair('Timpa'));
      expect(refused.status).toBe(409);
    }
    expect((await call('GET', id)).json).toMatchObject({ version: 2, messages: longer });
  });

  it('keeps the records of each owner and store apart and checks the owner header against the session', async () => {
    const id = randomUUID();
    await save(id, 0, pair('Rahasia admin'));
    const cases: { name: string; user: User; owner?: string | null; status: number }[] = [
      { name: 'no owner header', user: admin(), owner: null, status: 403 },
      { name: 'owner header naming another user', user: admin(), owner: cashier().id, status: 403 },
      { name: 'a store the caller is not a member of', user: outsider(), status: 403 },
    ];
    for (const c of cases) {
      for (const method of ['GET', 'PUT', 'DELETE']) {
        const answer = await call(method, method === 'GET' ? null : id, c.user, { owner: c.owner, body: method === 'PUT' ? { version: 1, messages: pair('x') } : undefined });
        expect(answer.status, `${c.name} ${method}`).toBe(c.status);
      }
    }
    // Another member of the same store sees an empty history and cannot read, overwrite or delete the record.
    expect((await call('GET', null, cashier())).json).toEqual([]);
    expect((await call('GET', id, cashier())).status).toBe(404);
    expect((await save(id, 0, pair('Punya kasir'), cashier())).json.version).toBe(1);
    expect((await call('DELETE', id, cashier())).status).toBe(200);
    expect((await call('GET', id)).json).toMatchObject({ version: 1, messages: pair('Rahasia admin') });
    expect((await call('GET', null, admin(), { store: 'not-a-uuid' })).status).toBe(400);
  });

  it('refuses message lists that are not whole pairs of the kept form', async () => {
    const cases: [string, unknown][] = [
      ['one message', [{ role: 'user', content: 'a' }]],
      ['odd count', [...pair('a'), { role: 'user', content: 'b' }]],
      ['41 messages', [...Array.from({ length: 20 }, (_, i) => pair(`q${i}`)).flat(), { role: 'user', content: 'x' }]],
      ['42 messages', Array.from({ length: 21 }, (_, i) => pair(`q${i}`)).flat()],
      ['roles out of order', [pair('a')[1], pair('a')[0]]],
      ['an unexpected key', [{ role: 'user', content: 'a', files: ['x.csv'] }, pair('a')[1]]],
      ['blank content', [{ role: 'user', content: '  ' }, pair('a')[1]]],
      ['user content over 4,000', [{ role: 'user', content: 'a'.repeat(4_001) }, pair('a')[1]]],
      ['assistant content over 12,100', [pair('a')[0], { role: 'assistant', content: 'a'.repeat(12_101) }]],
      ['three charts', [pair('a')[0], { role: 'assistant', content: 'a', charts: [{}, {}, {}] }]],
      ['not an array', 'halo'],
    ];
    for (const [name, messages] of cases) expect((await save(randomUUID(), 0, messages)).status, name).toBe(400);
    const id = randomUUID();
    expect((await save(id, 0, [pair('a')[0], { role: 'assistant', content: 'b', hadDrafts: true }])).status).toBe(200);
    expect((await save(randomUUID(), 0, pair('a'), admin(), { version: -1 })).status).toBe(400);
    expect((await call('PUT', 'not-a-uuid', admin(), { body: { version: 0, messages: pair('a') } })).status).toBe(400);
  });

  it('keeps the 30 newest chats of an owner and store', async () => {
    const ids = Array.from({ length: 31 }, () => randomUUID());
    for (const [i, id] of ids.entries()) {
      await setClock(AI_NOW.getTime() + i * 1_000);
      await save(id, 0, pair(`Pertanyaan ${i}`));
    }
    const list = (await call('GET', null)).json as { id: string }[];
    expect(list.map((e) => e.id)).toEqual(ids.slice(1).reverse());
    expect((await call('GET', ids[0])).status).toBe(404);
  });

  it('imports a chat only when its id is new, with the given time', async () => {
    const id = randomUUID();
    const imported = await save(id, 0, pair('Lama'), admin(), { importOnly: true, updatedAt: 1_700_000_000_000 });
    expect(imported.json).toMatchObject({ id, version: 1, updatedAt: 1_700_000_000_000 });
    const again = await save(id, 0, pair('Lama lagi'), admin(), { importOnly: true, updatedAt: 1_800_000_000_000 });
    expect(again.json).toEqual({ imported: false });
    expect((await call('GET', id)).json).toMatchObject({ version: 1, messages: pair('Lama') });
  });

  it('deletes a record, after which a new save of that id starts again at version 1', async () => {
    const id = randomUUID();
    const other = randomUUID();
    await save(id, 0, pair('Hapus saya'));
    await save(id, 1, [...pair('Hapus saya'), ...pair('lagi')]);
    await save(other, 0, pair('Tetap'));
    expect((await call('DELETE', id)).status).toBe(200);
    expect((await call('GET', id)).status).toBe(404);
    expect((await call('GET', null)).json.map((e: { id: string }) => e.id)).toEqual([other]);
    expect((await save(id, 2, pair('Kembali'))).status).toBe(409);
    expect((await save(id, 0, pair('Kembali'))).json.version).toBe(1);
  });
});
