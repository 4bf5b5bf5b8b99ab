import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiBase, MISSING_API_BASE_TEXT } from './api';
import { createDiscount, deleteDiscount, getDiscountByCode, pageDiscounts, updateDiscount } from './discounts';
import { createExpense, deleteExpense, pageExpenses, updateExpense } from './expenses';
import { addMember, setActiveOrganization, uploadOrganizationLogo } from './organizations';
import {
  adjustStock,
  createProduct,
  deleteProduct,
  getProduct,
  listStockMovements,
  pageProducts,
  updateProduct,
  uploadProductPhoto,
} from './products';
import { readResourcePage } from './readResourcePage';
import { setRequestStore } from './requestStore';
import { getSummary, SUMMARY_FAILED_TEXT, SUMMARY_FORBIDDEN_TEXT, SUMMARY_SESSION_ENDED_TEXT, SUMMARY_UNREACHABLE_TEXT } from './summary';
import { createTransaction, getTransaction, listTransactions, pageTransactions, updateTransaction, voidTransaction } from './transactions';

const fetchMock = vi.fn<(input: RequestInfo | URL, init?: RequestInit) => Promise<Response>>();

beforeEach(() => {
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
  setRequestStore(null);
});
afterEach(() => vi.unstubAllGlobals());

const answer =
  (status: number, body = '') =>
  () =>
    Promise.resolve(new Response(body || null, { status }));
const lastCall = () => {
  const [url, init] = fetchMock.mock.calls.at(-1)!;
  return { url: String(url), init: init!, headers: init!.headers as Record<string, string> };
};

const PAGE_TEXT = 'Data belum dapat dimuat. Silakan coba lagi.';
const image = new File(['x'], 'logo.png', { type: 'image/png' });

// Each request with the text its caller sees on a refusal whose body is {"error":"Ditolak server"}.
const refusals: [string, () => Promise<unknown>, string][] = [
  ['pageProducts', () => pageProducts(), PAGE_TEXT],
  ['pageTransactions', () => pageTransactions(), PAGE_TEXT],
  ['pageDiscounts', () => pageDiscounts(), PAGE_TEXT],
  ['pageExpenses', () => pageExpenses(), PAGE_TEXT],
  ['getProduct', () => getProduct(1), 'Failed to fetch product'],
  [
    'createProduct',
    () => createProduct({ name: 'a', price: 1, cogs: 0, description: null, stock: 1, bundle_quantity: null, bundle_price: null }),
    'Failed to create product',
  ],
  ['updateProduct', () => updateProduct(1, { name: 'b' }), 'Ditolak server'],
  ['deleteProduct', () => deleteProduct(1), 'Failed to delete product'],
  ['uploadProductPhoto', () => uploadProductPhoto(1, image), 'Ditolak server'],
  ['adjustStock', () => adjustStock(1, 5, 'Stok opname'), 'Ditolak server'],
  ['listStockMovements', () => listStockMovements(1), 'Gagal memuat riwayat stok'],
  ['listTransactions', () => listTransactions(), 'Failed to fetch transactions'],
  ['getTransaction', () => getTransaction(1), 'Failed to fetch transaction'],
  ['createTransaction', () => createTransaction({ items: [], payment_method: 'cash', idempotency_key: 'k' }), 'Ditolak server'],
  ['updateTransaction', () => updateTransaction(1, { items: [] }), 'Ditolak server'],
  ['voidTransaction', () => voidTransaction(1, 'salah input'), 'Ditolak server'],
  ['getDiscountByCode', () => getDiscountByCode('HEMAT'), 'Failed to fetch discount by code'],
  [
    'createDiscount',
    () => createDiscount({ name: 'a', code: 'A', type: 'for_all_item', percentage: 5, product_id: null }),
    'Failed to create discount',
  ],
  ['updateDiscount', () => updateDiscount(1, { name: 'b' }), 'Failed to update discount'],
  ['deleteDiscount', () => deleteDiscount(1), 'Failed to delete discount'],
  [
    'createExpense',
    () => createExpense({ amount: 1, description: null, date: '2025-01-01T00:00:00Z', category: null, payment_method: null }),
    'Failed to create expense',
  ],
  ['updateExpense', () => updateExpense(1, { amount: 2 }), 'Failed to update expense'],
  ['deleteExpense', () => deleteExpense(1), 'Failed to delete expense'],
  ['setActiveOrganization', () => setActiveOrganization(null), 'Ditolak server'],
  ['addMember', () => addMember('s', { email: 'a@b.c', role: 'user' }), 'Ditolak server'],
  ['uploadOrganizationLogo', () => uploadOrganizationLogo('s', image), 'Ditolak server'],
  ['getSummary', () => getSummary(), 'Ditolak server'],
];

describe('failure texts', () => {
  it.each(refusals)('%s', async (_name, call, expected) => {
    fetchMock.mockImplementation(answer(422, '{"error":"Ditolak server"}'));
    await expect(call()).rejects.toThrow(expected);
  });

  it.each([
    ['updateProduct', () => updateProduct(1, {}), 'Failed to update product'],
    [
      'createTransaction',
      () => createTransaction({ items: [], payment_method: 'cash', idempotency_key: 'k' }),
      'Pembayaran belum berhasil disimpan. Silakan coba kembali.',
    ],
    ['updateTransaction', () => updateTransaction(1, { items: [] }), 'Perubahan transaksi belum berhasil disimpan.'],
    ['voidTransaction', () => voidTransaction(1, 'x'), 'Gagal membatalkan transaksi'],
    ['adjustStock', () => adjustStock(1, 1, 'alasan'), 'Gagal menyesuaikan stok'],
    ['addMember', () => addMember('s', { email: 'a@b.c', role: 'user' }), 'Gagal menambah anggota toko'],
    ['setActiveOrganization', () => setActiveOrganization('s'), 'Failed to set active organization'],
  ])('%s without a readable error falls back', async (_name, call, expected) => {
    fetchMock.mockImplementation(answer(500, 'Internal Server Error'));
    await expect(call()).rejects.toThrow(expected);
  });

  it.each([
    ['unreachable', () => Promise.reject(new TypeError('Failed to fetch')), SUMMARY_UNREACHABLE_TEXT],
    ['401', answer(401, '{"error":"x"}'), SUMMARY_SESSION_ENDED_TEXT],
    ['403', answer(403, '{"error":"x"}'), SUMMARY_FORBIDDEN_TEXT],
    ['500 without error', answer(500), SUMMARY_FAILED_TEXT],
  ])('getSummary %s', async (_name, respond, expected) => {
    fetchMock.mockImplementation(respond);
    await expect(getSummary('2025-01-01', '2025-01-31')).rejects.toThrow(expected);
  });

  it.each([
    ['uploadProductPhoto', () => uploadProductPhoto(1, new File(['x'], 'a.txt', { type: 'text/plain' }))],
    ['uploadOrganizationLogo', () => uploadOrganizationLogo('s', new File(['x'], 'a.pdf', { type: 'application/pdf' }))],
  ])('%s refuses a file that is not an image before sending', async (_name, call) => {
    await expect(call()).rejects.toThrow('File must be an image');
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('requests', () => {
  it('sends JSON with the store header of the web edition and reads the answer', async () => {
    setRequestStore('store-1');
    fetchMock.mockImplementation(answer(201, '{"id":7,"name":"Kopi"}'));
    const created = await createProduct({
      name: 'Kopi',
      price: 5000,
      cogs: 2000,
      description: null,
      stock: 3,
      bundle_quantity: null,
      bundle_price: null,
    });
    expect(created).toEqual({ id: 7, name: 'Kopi' });
    const { url, init, headers } = lastCall();
    expect(url).toBe('/api/products');
    expect(init.method).toBe('POST');
    expect(headers).toEqual({
      Accept: 'application/json',
      'Content-Type': 'application/json',
      'X-Lumaro-Organization': 'store-1',
    });
    expect(JSON.parse(String(init.body))).toMatchObject({ name: 'Kopi', price: 5000 });
  });

  it('sends uploads as a form without a content type of its own', async () => {
    fetchMock.mockImplementation(answer(200, '{}'));
    await uploadProductPhoto(3, image);
    const { url, init, headers } = lastCall();
    expect(url).toBe('/api/products/3/photo/upload-url');
    expect(init.body).toBeInstanceOf(FormData);
    expect((init.body as FormData).get('file')).toBeInstanceOf(File);
    expect(Object.keys(headers)).toEqual(['Accept']);
  });

  it('does not send a request whose signal is already aborted', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(getProduct(1, controller.signal)).rejects.toThrow();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each([
    ['defaults', {}, 'offset=0&limit=30'],
    ['a search of spaces only', { search: '   ' }, 'offset=0&limit=30'],
    ['a trimmed search', { offset: 30, limit: 10, search: '  kopi susu ' }, 'offset=30&limit=10&search=kopi+susu'],
    ['product id 0', { product_id: 0 }, 'offset=0&limit=30&product_id=0'],
    ['a view', { view: 'selector' as const }, 'offset=0&limit=30&view=selector'],
    [
      'dates unchanged',
      { start_date: '2025-01-01T00:00:00.000Z', end_date: '2025-01-31T23:59:59.999Z' },
      'offset=0&limit=30&start_date=2025-01-01T00%3A00%3A00.000Z&end_date=2025-01-31T23%3A59%3A59.999Z',
    ],
  ])('readResourcePage: %s', async (_name, options, query) => {
    fetchMock.mockImplementation(answer(200, '{"data":[],"total":0,"offset":0,"limit":30,"summary":{"total":0}}'));
    await readResourcePage('/api/discounts', options);
    expect(lastCall().url).toBe(`/api/discounts/page?${query}`);
  });

  it.each([
    [
      'listTransactions trims its search and leaves out empty dates',
      () => listTransactions(0, 100, '', undefined, '  Kopi '),
      '/api/transactions?offset=0&limit=100&search=Kopi',
    ],
    ['getDiscountByCode encodes the code', () => getDiscountByCode('A/B 10%'), '/api/discounts/code/A%2FB%2010%25'],
    ['getSummary sends given dates only', () => getSummary('2025-02-01'), '/api/summary?start_date=2025-02-01'],
  ])('%s', async (_name, call, url) => {
    fetchMock.mockImplementation(answer(200, '[]'));
    await call();
    expect(lastCall().url).toBe(url);
  });
});

describe('apiBase', () => {
  it.each([
    ['http://localhost:4322', 'http://localhost:4322'],
    ['https://api.example.test///', 'https://api.example.test'],
  ])('%s', (configured, expected) => {
    expect(apiBase(configured)).toBe(expected);
  });

  it.each(['', '///'])('fails naming the setting when it is %j', (configured) => {
    expect(() => apiBase(configured)).toThrow(MISSING_API_BASE_TEXT);
  });
});
