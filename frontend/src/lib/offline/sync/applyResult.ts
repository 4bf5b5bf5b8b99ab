// A change the server confirmed, applied to the store's copy: the entry leaves the queue, the server's id
// replaces the device's wherever it is named, and a confirmed checkout is remembered for its retries.
import type { Transaction } from '@/lib/api/records';
import type { CompletedCheckout, QueueEntry, StoreRecord } from '../records';
import { dropRow, touchRow } from '../storage/rowChanges';

// Retries of a checkout come within minutes; confirmations are kept long enough and no longer.
export const COMPLETED_KEEP_COUNT = 1_000;
export const COMPLETED_KEEP_MS = 30 * 86_400_000;

type Row = Record<string, unknown>;

const isObject = (value: unknown): value is Row => typeof value === 'object' && value !== null && !Array.isArray(value);

// Each rename answers whether it changed anything, so that only the rows it changed are stored again.
function renameProduct(value: unknown, from: number, to: number): boolean {
  if (!isObject(value) || value.product_id !== from) return false;
  value.product_id = to;
  return true;
}

function renameLines(lines: unknown, from: number, to: number): boolean {
  let renamed = false;
  if (Array.isArray(lines)) for (const line of lines) renamed = renameProduct(line, from, to) || renamed;
  return renamed;
}

function renameId(value: unknown, from: number, to: number): boolean {
  if (!isObject(value) || value.id !== from) return false;
  value.id = to;
  return true;
}

// The newest confirmations, none older than the keep time. One kept from before confirmations were dated
// takes the time it is first seen, so it ages out like the others instead of counting as new for ever.
export function pruneCompleted(completed: Record<string, CompletedCheckout>, now: number): Record<string, CompletedCheckout> {
  const seenAt = new Date(now).toISOString();
  const dated = Object.entries(completed).map(([key, entry]): [string, CompletedCheckout, number] => {
    const at = Date.parse(entry.completedAt ?? '');
    return Number.isNaN(at) ? [key, { ...entry, completedAt: seenAt }, now] : [key, entry, at];
  });
  const kept = dated.filter(([, , at]) => now - at <= COMPLETED_KEEP_MS).sort((a, b) => b[2] - a[2]);
  return Object.fromEntries(kept.slice(0, COMPLETED_KEEP_COUNT).map(([key, entry]) => [key, entry]));
}

export function applySyncResult(record: StoreRecord, entry: QueueEntry, row: Row | null): StoreRecord {
  const oldId = entry.localId;
  const newId = row ? (row.id as number) : oldId;
  const now = new Date();
  if (entry.resource === 'transactions' && row) {
    row.sync_status = 'synced';
    record.completed[entry.key] = { request: entry.body, result: row as unknown as Transaction, completedAt: now.toISOString() };
    record.completed = pruneCompleted(record.completed, now.getTime());
  }
  record.queue = record.queue.filter((queued) => queued.key !== entry.key);

  if (newId !== oldId) {
    for (const own of record.rows[entry.resource] as unknown as Row[]) {
      if (!renameId(own, oldId, newId)) continue;
      dropRow(record, entry.resource, oldId);
      touchRow(record, entry.resource, own as { id: unknown });
    }
    for (const later of record.queue) {
      if (later.resource !== entry.resource || later.localId !== oldId) continue;
      later.localId = newId;
      renameId(later.result, oldId, newId);
      renameId(later.before, oldId, newId);
    }
    if (entry.resource === 'products') {
      for (const discount of record.rows.discounts) if (renameProduct(discount, oldId, newId)) touchRow(record, 'discounts', discount);
      for (const sale of record.rows.transactions) if (renameLines(sale.items, oldId, newId)) touchRow(record, 'transactions', sale);
      for (const queued of record.queue) {
        renameProduct(queued.body, oldId, newId);
        renameProduct(queued.before, oldId, newId);
        renameProduct(queued.result, oldId, newId);
        renameLines(queued.body.items, oldId, newId);
        renameLines((queued.body.offline_receipt as Row | undefined)?.items, oldId, newId);
        renameLines((queued.result as Row | null)?.items, oldId, newId);
      }
    }
  }

  const stillNamed = record.queue.some((queued) => queued.resource === entry.resource && queued.localId === newId);
  if (row && !stillNamed && entry.resource !== 'products') {
    const list = record.rows[entry.resource] as unknown as Row[];
    const at = list.findIndex((own) => own.id === newId);
    if (at >= 0) {
      list[at] = row;
      touchRow(record, entry.resource, row as { id: unknown });
    }
  }
  record.lastSync = now.toISOString();
  return record;
}
