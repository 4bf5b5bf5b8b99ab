// The offline part of the shell edition lives in its own chunk: the shell loads it before the first
// render, the web edition never fetches it.
import type { OfflineEdition } from './offlineEditionTypes';

export type { OfflineEdition };

let loaded: OfflineEdition | null = null;

export async function loadOfflineEdition(): Promise<void> {
  const edition = await import('./OfflineEdition');
  edition.installOfflineEdition();
  loaded = edition.offlineEdition;
}

export function offlineEdition(): OfflineEdition | null {
  return loaded;
}
