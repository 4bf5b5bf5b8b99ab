// The fixed sale of the design preview and the sample print.
import type { ReceiptTransaction } from '@/features/printing/escpos';

export const sampleReceiptTransaction = Object.freeze({
  id: 123,
  created_at: '2026-10-19T03:30:00.000Z',
  payment_method: 'cash',
  total_amount: 35000,
  profit: 0,
  discount: null,
  items: Object.freeze([
    Object.freeze({ id: 1, transaction_id: 123, product_id: 1, product_name: 'Produk contoh A', quantity: 2, price: 10000 }),
    Object.freeze({ id: 2, transaction_id: 123, product_id: 2, product_name: 'Produk contoh B', quantity: 1, price: 15000 }),
  ]),
}) satisfies ReceiptTransaction;
