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
