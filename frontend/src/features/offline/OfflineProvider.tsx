// Wraps the shell edition's frame in the offline provider once the offline chunk is loaded.
import type { ReactNode } from 'react';
import { offlineEdition } from './offlineEdition';

export function OfflineProvider({ children }: { children: ReactNode }) {
  const edition = offlineEdition();
  return edition ? <edition.Provider>{children}</edition.Provider> : <>{children}</>;
}
