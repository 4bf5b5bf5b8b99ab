import { beforeEach, describe, expect, it, vi } from 'vitest';
import { readExpenseRows, readProductRows, readTransactionRows } from './readers';

const listTransactions = vi.hoisted(() => vi.fn());
const pageProducts = vi.hoisted(() => vi.fn());
const pageExpenses = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/transactions', () => ({ listTransactions }));
vi.mock('@/lib/api/products', () => ({ pageProducts }));
vi.mock('@/lib/api/expenses', () => ({ pageExpenses }));

const rowsFrom = (offset: number, count: number) => Array.from({ length: count }, (_, index) => ({ id: offset + index + 1 }));
const page = (offset: number, count: number, total: number) => ({ data: rowsFrom(offset, count), total, offset, limit: 100, summary: {} });
const signal = new AbortController().signal;
const PERIOD = { search: 'kopi', startDate: '2026-12-01T00:00:00.000Z', endDate: '2026-12-31T23:59:59.999Z' };

beforeEach(() => {
  listTransactions.mockReset();
  pageProducts.mockReset();
  pageExpenses.mockReset();
});

describe('the readers pass the filters on screen and the signal to every request', () => {
  it('sales: offset, limit, period, search and signal, in order', async () => {
    listTransactions.mockImplementation(async (offset: number) => rowsFrom(offset, offset === 0 ? 100 : 20));
    const rows = await readTransactionRows(PERIOD, { signal });
    expect(rows).toHaveLength(120);
    expect(listTransactions.mock.calls).toEqual([
      [0, 100, PERIOD.startDate, PERIOD.endDate, 'kopi', signal],
      [100, 100, PERIOD.startDate, PERIOD.endDate, 'kopi', signal],
    ]);
  });

  it('products: the search only', async () => {
    pageProducts.mockImplementation(async ({ offset }: { offset: number }) => page(offset, 50, 50));
    await readProductRows({ search: 'teh' }, { signal });
    expect(pageProducts.mock.calls).toEqual([[{ offset: 0, limit: 100, search: 'teh', signal }]]);
  });

  it('expenses: the search and the period as start and end dates', async () => {
    pageExpenses.mockImplementation(async ({ offset }: { offset: number }) => page(offset, offset === 0 ? 100 : 1, 101));
    const rows = await readExpenseRows(PERIOD, { signal });
    expect(rows).toHaveLength(101);
    expect(pageExpenses.mock.calls.map(([options]) => options)).toEqual([
      { offset: 0, limit: 100, search: 'kopi', start_date: PERIOD.startDate, end_date: PERIOD.endDate, signal },
      { offset: 100, limit: 100, search: 'kopi', start_date: PERIOD.startDate, end_date: PERIOD.endDate, signal },
    ]);
  });

  it('expenses without a period send no dates', async () => {
    pageExpenses.mockResolvedValue(page(0, 0, 0));
    await readExpenseRows({ search: '' }, { signal });
    expect(pageExpenses.mock.calls[0][0]).toMatchObject({ start_date: undefined, end_date: undefined });
  });
});

describe('a sale recorded during the read', () => {
  it('is not written twice when it shifts the later pages', async () => {
    // Newest first: after the first page, sale 251 arrives at the top and every row moves one place down.
    listTransactions.mockImplementation(async (offset: number) => {
      const ids = Array.from({ length: 250 }, (_, index) => 250 - index);
      const list = offset === 0 ? ids : [251, ...ids];
      return list.slice(offset, offset + 100).map((id) => ({ id }));
    });
    const rows = await readTransactionRows({ search: '' }, { signal });
    const ids = rows.map((row) => row.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids).toHaveLength(250);
  });
});

it('passes an abort and a failed request on as they came', async () => {
  const abort = new DOMException('The operation was aborted.', 'AbortError');
  pageProducts.mockRejectedValueOnce(abort);
  await expect(readProductRows({ search: '' }, { signal })).rejects.toBe(abort);
  pageProducts.mockRejectedValueOnce(new Error('Data belum dapat dimuat. Silakan coba lagi.'));
  await expect(readProductRows({ search: '' }, { signal })).rejects.toThrow('Data belum dapat dimuat. Silakan coba lagi.');
});
