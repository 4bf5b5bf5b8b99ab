// Offline copy and synchronisation of the shell edition.
import type { ReactNode } from 'react';

export function OfflineProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
