// Takes back a device change that the server refused for good, while it is still the only one queued.
import { adjustLocalStock } from '../localStock';
import type { QueueEntry, StoreRecord } from '../records';
import { dropRow, touchRow } from '../storage/rowChanges';

type Row = Record<string, unknown> & { id: number };

export function undoLocalMutation(record: StoreRecord, entry: QueueEntry): void {
  const list = record.rows[entry.resource] as unknown as Row[];
  const at = list.findIndex((row) => row.id === entry.localId);
  if (entry.method === 'POST') {
    if (at >= 0) {
      const [row] = list.splice(at, 1);
      dropRow(record, entry.resource, row.id);
      if (entry.resource === 'transactions') adjustLocalStock(record, (row.items as never[]) ?? [], 1);
    }
  } else if (entry.method === 'PATCH') {
    if (at >= 0) {
      const row = list[at];
      for (const key of Object.keys(entry.body)) {
        if (Object.prototype.hasOwnProperty.call(entry.before, key)) row[key] = entry.before[key];
        else if (key in row && key !== 'stock_reason') delete row[key];
      }
      touchRow(record, entry.resource, row);
    }
  } else if (at < 0) {
    const row = structuredClone(entry.before) as Row;
    list.unshift(row);
    touchRow(record, entry.resource, row);
  }
  record.queue = record.queue.filter((queued) => queued.key !== entry.key);
}
