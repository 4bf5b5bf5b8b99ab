import { describe, expect, it } from 'vitest';
import { collectListRows, collectPagedRows, LIST_TOO_LARGE_TEXT } from './collectRows';

// A list of `size` numbered rows; `extra` rows more than asked make a misbehaving reader.
function listOf(size: number, extra = 0) {
  const calls: number[] = [];
  const read = async (offset: number, limit: number) => {
    calls.push(offset);
    const count = Math.max(0, Math.min(limit + extra, size - offset));
    return Array.from({ length: count }, (_, index) => offset + index);
  };
  return { read, calls };
}

describe('collectListRows', () => {
  it.each([
    [0, 1],
    [99, 1],
    [100, 2],
    [250, 3],
    [100_000, 1001],
  ])('collects %i rows in %i requests', async (size, requests) => {
    const { read, calls } = listOf(size);
    const rows = await collectListRows(read);
    expect(rows).toEqual(Array.from({ length: size }, (_, index) => index));
    expect(calls).toHaveLength(requests);
  });

  it('refuses one row more than the limit', async () => {
    await expect(collectListRows(listOf(100_001).read)).rejects.toThrow(LIST_TOO_LARGE_TEXT);
  });

  it('refuses a reader that answers more rows than asked', async () => {
    await expect(collectListRows(listOf(500, 1).read)).rejects.toThrow(LIST_TOO_LARGE_TEXT);
  });
});

describe('collectPagedRows', () => {
  const pagesOf =
    (size: number, total = size) =>
    async (offset: number, limit: number) => ({
      data: Array.from({ length: Math.max(0, Math.min(limit, size - offset)) }, (_, index) => offset + index),
      total,
      offset,
      limit,
      summary: { total },
    });

  it.each([0, 100, 250, 100_000])('collects %i rows', async (size) => {
    expect(await collectPagedRows(pagesOf(size))).toHaveLength(size);
  });

  it('refuses a total above the limit at once', async () => {
    let requests = 0;
    const read = async (offset: number, limit: number) => {
      requests += 1;
      return pagesOf(100_001)(offset, limit);
    };
    await expect(collectPagedRows(read)).rejects.toThrow(LIST_TOO_LARGE_TEXT);
    expect(requests).toBe(1);
  });

  it('stops when the rows reach the total', async () => {
    let requests = 0;
    const read = async (offset: number, limit: number) => {
      requests += 1;
      return pagesOf(200)(offset, limit);
    };
    expect(await collectPagedRows(read)).toHaveLength(200);
    expect(requests).toBe(2);
  });
});

describe('rows written while the list is read', () => {
  // Newest first: `inserted` rows arrive in front of the list after the first page was answered, so
  // every later page starts that many rows earlier and repeats rows already read.
  function shiftingList(size: number, inserted: number) {
    let requests = 0;
    const read = async (offset: number, limit: number) => {
      requests += 1;
      const ids = Array.from({ length: size }, (_, index) => size - index);
      const list = requests > 1 ? [...Array.from({ length: inserted }, (_, index) => size + inserted - index), ...ids] : ids;
      return list.slice(offset, offset + limit).map((id) => ({ id }));
    };
    return read;
  }

  it.each([
    [250, 0],
    [250, 3],
    [300, 100],
  ])('%i rows with %i written meanwhile are each kept once', async (size, inserted) => {
    const rows = await collectListRows(shiftingList(size, inserted), { keyOf: (row) => row.id });
    const ids = rows.map((row) => row.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids.slice(0, size).sort((a, b) => b - a)).toEqual(Array.from({ length: size }, (_, index) => size - index));
  });

  it('tells the rows kept so far and the total a page answer carries', async () => {
    const seen: [number, number | null][] = [];
    const read = async (offset: number, limit: number) => ({
      data: Array.from({ length: Math.max(0, Math.min(limit, 250 - offset)) }, (_, index) => offset + index),
      total: 250,
      offset,
      limit,
      summary: null,
    });
    await collectPagedRows(read, { onProgress: (count, total) => seen.push([count, total]) });
    expect(seen).toEqual([
      [100, 250],
      [200, 250],
      [250, 250],
    ]);
  });
});
