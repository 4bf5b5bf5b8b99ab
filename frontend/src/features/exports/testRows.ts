// Small records of the three lists for the export tests.
import type { Expense, Product, Transaction } from '@/lib/api/records';

export function sale(overrides: Partial<Transaction> = {}): Transaction {
  return {
    id: 1,
    items: [],
    total_amount: 0,
    profit: null,
    discount: null,
    created_at: '2026-12-14T03:30:00.000Z',
    payment_method: 'cash',
    voided_at: null,
    void_reason: null,
    ...overrides,
  };
}

export function item(quantity: number) {
  return {
    id: quantity,
    transaction_id: 1,
    product_id: 1,
    product_variation_id: null,
    quantity,
    price: 1000,
    product_name: 'Kopi',
    variation_name: null,
    variation_description: null,
  };
}

export function product(overrides: Partial<Product> = {}): Product {
  return {
    id: 1,
    name: 'Kopi Susu',
    price: 15000,
    cogs: 9000,
    description: 'Gula aren',
    stock: 12,
    bundle_quantity: 3,
    bundle_price: 13000,
    photo_url: null,
    ...overrides,
  };
}

export function expense(overrides: Partial<Expense> = {}): Expense {
  return {
    id: 1,
    amount: 250000,
    description: 'Listrik',
    date: '2026-12-14T00:00:00.000Z',
    category: 'tagihan',
    payment_method: 'transfer',
    ...overrides,
  };
}
