// A page module on its way: skeleton rows from the first frame rather than an empty main area.
import { Suspense, type ReactNode } from 'react';
import { ListSkeleton } from '@/components/list/ListSkeleton';

export const PAGE_LOADING_TEXT = 'Memuat halaman...';

export function PageSuspense({ children }: { children: ReactNode }) {
  return (
    <Suspense
      fallback={
        <div className="p-4">
          <ListSkeleton label={PAGE_LOADING_TEXT} />
        </div>
      }
    >
      {children}
    </Suspense>
  );
}
