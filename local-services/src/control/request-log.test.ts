import { describe, expect, it } from 'vitest';
import { MAX_ENTRIES_PER_CALLER, RequestLog, type LoggedRequest } from './request-log.js';

const request = (user: string | null, path: string): LoggedRequest => ({
  service: 'api',
  at: '2026-01-01T00:00:00.000Z',
  method: 'GET',
  path,
  query: {},
  headers: {},
  body: null,
  status: 200,
  user,
});

describe('RequestLog', () => {
  it("keeps a quiet caller's requests however busy another caller is", () => {
    const log = new RequestLog();
    log.enabled = true;
    log.record(request('quiet@toko.test', '/transactions/page'));
    for (let i = 0; i <= MAX_ENTRIES_PER_CALLER; i += 1) log.record(request('busy@toko.test', `/products/${i}`));
    expect(log.list('api', 'Quiet@Toko.test').map((entry) => entry.path)).toEqual(['/transactions/page']);
    const busy = log.list(undefined, 'busy@toko.test');
    expect(busy).toHaveLength(MAX_ENTRIES_PER_CALLER);
    expect(busy[0].path).toBe('/products/1');
  });

  it('lists every caller in arrival order, and records nothing until enabled', () => {
    const log = new RequestLog();
    log.record(request('a@toko.test', '/ignored'));
    log.enabled = true;
    log.record(request('a@toko.test', '/1'));
    log.record(request(null, '/2'));
    log.record(request('b@toko.test', '/3'));
    log.record(request('a@toko.test', '/4'));
    expect(log.list().map((entry) => entry.path)).toEqual(['/1', '/2', '/3', '/4']);
    log.clear();
    expect(log.list()).toEqual([]);
  });
});
