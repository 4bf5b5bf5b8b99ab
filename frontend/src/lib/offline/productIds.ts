// Tells holders of a product's device id (the cart) that the server gave it its own id, or that the
// product left the device's queue unsent, so they follow the copy instead of keeping an id no server knows.
// Imported by its own path (not the offline index), so the web edition never loads the offline chunk.
import type { QueueEntry } from './records';

// `to` is the server id, or null when the product made on the device will never reach the server.
export type ProductIdChange = { from: number; to: number | null };
type Listener = (change: ProductIdChange) => void;

const listeners = new Set<Listener>();

export function onProductIdChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

// Called once the change is stored, never from inside a store update that may still be rolled back.
export function announceProductId(change: ProductIdChange): void {
  for (const listener of [...listeners]) listener(change);
}

// The change a confirmed queue entry made to a device product's id, if any.
export function productIdChangeOf(entry: QueueEntry, row: Record<string, unknown> | null): ProductIdChange | null {
  if (entry.resource !== 'products' || entry.method !== 'POST' || entry.localId >= 0 || !row) return null;
  return row.id === entry.localId ? null : { from: entry.localId, to: row.id as number };
}
