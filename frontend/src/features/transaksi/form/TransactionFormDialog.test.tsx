// @vitest-environment jsdom
// The edit dialog reads discounts the Indonesian way whatever the browser's locale, refuses a discount it
// cannot read, asks before a free sale, and edits a sale whose product was deleted since.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Product, Transaction } from '@/lib/api/records';
import { TransactionFormDialog } from './TransactionFormDialog';

const requestJson = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/request', async (original) => ({ ...(await original<object>()), requestJson }));
vi.mock('@/lib/list/useProductPage', () => ({
  useProductPage: () => ({
    data: [],
    loading: false,
    error: null,
    search: '',
    setSearch: () => {},
    currentPage: 1,
    totalPages: 1,
    total: 0,
    setCurrentPage: () => {},
    refresh: () => {},
  }),
}));

const { ResponseError } = await vi.importActual<typeof import('@/lib/api/request')>('@/lib/api/request');

const kopi: Product = {
  id: 1,
  name: 'Kopi',
  price: 10_000,
  cogs: 4_000,
  description: null,
  stock: 20,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
};

const item = (productId: number, name: string, quantity: number, price: number) => ({
  id: productId,
  transaction_id: 7,
  product_id: productId,
  product_variation_id: null,
  quantity,
  price,
  product_name: name,
  variation_name: null,
  variation_description: null,
});

function sale(discount: string | null, items = [item(1, 'Kopi', 2, 10_000)]): Transaction {
  return {
    id: 7,
    items,
    total_amount: 20_000,
    profit: 12_000,
    discount,
    created_at: '2026-12-14T03:30:00Z',
    payment_method: 'cash',
    voided_at: null,
    void_reason: null,
  };
}

let stored: Transaction;
let sent: unknown[];

function answer(url: string, options: { method?: string; json?: unknown }) {
  if (url.endsWith('/transactions/7') && options.method === 'PATCH') {
    sent.push(options.json);
    return Promise.resolve(stored);
  }
  if (url.endsWith('/transactions/7')) return Promise.resolve(stored);
  if (url.endsWith('/products/1')) return Promise.resolve(kopi);
  if (url.endsWith('/products/2')) return Promise.reject(new ResponseError('Failed to fetch product', 404));
  return Promise.reject(new Error(`unexpected ${url}`));
}

beforeEach(() => {
  sent = [];
  requestJson.mockImplementation(answer);
  window.matchMedia = ((query: string) => ({ matches: true, media: query, addEventListener() {}, removeEventListener() {} })) as never;
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

async function openDialog(discount: string | null, items?: ReturnType<typeof item>[]) {
  stored = sale(discount, items);
  render(<TransactionFormDialog isOpen transactionId={7} onClose={() => {}} onSuccess={() => {}} />);
  await screen.findByText('Transaction Details');
}

const save = () => act(async () => fireEvent.click(screen.getByRole('button', { name: 'Simpan perubahan' })));

function typeInto(name: RegExp, text: string) {
  const field = screen.getByRole('textbox', { name });
  fireEvent.change(field, { target: { value: text } });
  fireEvent.blur(field);
}

describe('discount of the edit dialog', () => {
  it.each([
    ['direct:5%', /^Persen diskon/, '10,5', { discount_percent: 10.5 }],
    ['direct:5%', /^Persen diskon/, '12,25', { discount_percent: 12.25 }],
    ['direct:Rp1000', /^Nominal diskon/, '5.000', { discount_amount: 5000 }],
    ['direct:Rp1000', /^Nominal diskon/, 'Rp 12.500', { discount_amount: 12500 }],
  ])('stored %s, %s typed %j → %j', async (stored, name, text, expected) => {
    await openDialog(stored);
    typeInto(name, text);
    await save();
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0]).toMatchObject(expected);
  });

  it.each([['1,2,3'], ['abc'], ['10.5']])('sends nothing while the percent reads %j', async (text) => {
    await openDialog('direct:5%');
    typeInto(/^Persen diskon/, text);
    await save();
    expect(sent).toHaveLength(0);
    expect(screen.getAllByRole('alert').map((alert) => alert.textContent)).toContain(
      'Nilai diskon belum benar. Periksa angka diskon, lalu simpan lagi.',
    );
  });

  it('asks before a discount of 100 % and sends nothing when declined', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    await openDialog('direct:5%');
    typeInto(/^Persen diskon/, '100');
    await save();
    expect(confirm).toHaveBeenCalledTimes(1);
    expect(sent).toHaveLength(0);
    await save();
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0]).toMatchObject({ discount_percent: 100 });
  });
});

describe('a sale whose product was deleted', () => {
  it('keeps the line with its stored name and price, editable and removable', async () => {
    await openDialog(null, [item(1, 'Kopi', 2, 10_000), item(2, 'Teh Lama', 3, 4_000)]);
    expect(screen.getByText('Teh Lama')).toBeTruthy();
    expect(screen.getByText('3 x Rp 4.000 = Rp 12.000')).toBeTruthy();
    typeInto(/^Jumlah Teh Lama/, '1');
    expect(screen.getByText('1 x Rp 4.000 = Rp 4.000')).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Remove' })[1]);
    expect(screen.queryByText('Teh Lama')).toBeNull();
    await save();
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0]).toMatchObject({ items: [{ product_id: 1, quantity: 2 }] });
  });
});
