import { Suspense, type ReactNode } from 'react';

export const PAGE_LOADING_TEXT = 'Memuat halaman...';

export function PageSuspense({ children }: { children: ReactNode }) {
  return <Suspense fallback={<div className="p-6">{PAGE_LOADING_TEXT}</div>}>{children}</Suspense>;
}
