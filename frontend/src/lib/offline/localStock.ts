// Stock on the device follows the sales it holds: a replaced sale gives back its old units and takes its new.
import type { Transaction, TransactionItem } from '@/lib/api/records';
import type { StoreRecord } from './records';
import { touchRow } from './storage/rowChanges';

type StockLine = Pick<TransactionItem, 'product_id' | 'product_variation_id' | 'quantity'>;

export function adjustLocalStock(record: StoreRecord, lines: readonly StockLine[], sign: 1 | -1): void {
  for (const line of lines) {
    const product = record.rows.products.find((row) => row.id === line.product_id);
    if (!product) continue;
    if (line.product_variation_id !== null && line.product_variation_id !== undefined) {
      const variation = product.variations?.find((row) => row.id === line.product_variation_id);
      if (variation) variation.stock += sign * line.quantity;
      touchRow(record, 'products', product);
      continue;
    }
    product.stock += sign * line.quantity;
    touchRow(record, 'products', product);
  }
}

export function replaceLocalTransaction(record: StoreRecord, sale: Transaction): void {
  const list = record.rows.transactions;
  const at = list.findIndex((row) => row.id === sale.id);
  touchRow(record, 'transactions', sale);
  if (at < 0) {
    list.push(sale);
    return;
  }
  const old = list[at];
  if (!old.voided_at) adjustLocalStock(record, old.items ?? [], 1);
  if (!sale.voided_at) adjustLocalStock(record, sale.items ?? [], -1);
  list[at] = sale;
}
