// The offline part of the shell edition lives in its own chunk: the shell loads it before the first
// render, the web edition never fetches it.
import type { ComponentType, ReactNode } from 'react';

export interface OfflineEdition {
  Provider: ComponentType<{ children: ReactNode }>;
  SettingsSection: ComponentType;
  CashierBlock: ComponentType;
}

let loaded: OfflineEdition | null = null;

export async function loadOfflineEdition(): Promise<void> {
  const edition = await import('./OfflineEdition');
  edition.installOfflineEdition();
  loaded = edition.offlineEdition;
}

export function offlineEdition(): OfflineEdition | null {
  return loaded;
}
