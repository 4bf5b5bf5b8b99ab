// The rows a store change touched, so that its write stores only those. A change that edits a row in place
// names it here; rows added or taken out of a list are named too, and a list replaced whole is found alone.
import type { OfflineResource, StoreRecord } from '../records';

// Per resource, by row id: the row to store, or null when the row left the copy.
export type RowChanges = Map<OfflineResource, Map<unknown, object | null>>;

const open = new WeakMap<StoreRecord, RowChanges>();

export function beginRowChanges(record: StoreRecord): RowChanges {
  const changes: RowChanges = new Map();
  open.set(record, changes);
  return changes;
}

export function endRowChanges(record: StoreRecord): void {
  open.delete(record);
}

// Changes whose only queue edit was adding entries at its end.
const appendedOnly = new WeakSet<RowChanges>();

// The change added its queue entries at the end and edited none of those before: they are not compared
// with their stored text, which for a day of sales queued offline is megabytes to encode on every write.
export function queueOnlyAppended(record: StoreRecord): void {
  const changes = open.get(record);
  if (changes) appendedOnly.add(changes);
}

export const onlyAppendedToQueue = (changes: RowChanges) => appendedOnly.has(changes);

function changesOf(record: StoreRecord, resource: OfflineResource): Map<unknown, object | null> | undefined {
  const changes = open.get(record);
  if (!changes) return undefined;
  let rows = changes.get(resource);
  if (!rows) {
    rows = new Map();
    changes.set(resource, rows);
  }
  return rows;
}

// The row is stored under its id as it is when the change ends.
export function touchRow(record: StoreRecord, resource: OfflineResource, row: { id: unknown }): void {
  changesOf(record, resource)?.set(row.id, row);
}

// The row of this id left the copy (or moved to another id).
export function dropRow(record: StoreRecord, resource: OfflineResource, id: unknown): void {
  changesOf(record, resource)?.set(id, null);
}
