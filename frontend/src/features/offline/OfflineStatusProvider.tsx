// The offline provider of the shell edition.
import type { ReactNode } from 'react';

export function OfflineStatusProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
