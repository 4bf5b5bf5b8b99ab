import { Button, Skeleton } from '@heroui/react';
import { LuRefreshCw } from 'react-icons/lu';
import { ProductIcon } from './ProductIcon';

export const WORKSPACE_LOADING_TITLE = 'Menyiapkan ruang kerja Anda';
export const WORKSPACE_LOADING_TEXT = 'Memuat toko dan memastikan ruang kerja yang aktif.';
export const WORKSPACE_ERROR_TITLE = 'Toko belum dapat dibuka';

export function WorkspaceStatus({ error, onRetry }: { error: string | null; onRetry: () => Promise<unknown> }) {
  return (
    <div className="flex h-full min-h-dvh flex-col items-center justify-center gap-5 bg-background px-6 text-center">
      <ProductIcon width={36} height={42} />
      {error ? (
        <div role="alert" className="flex max-w-sm flex-col items-center gap-2">
          <h1 className="text-lg font-bold">{WORKSPACE_ERROR_TITLE}</h1>
          <p className="text-sm text-muted">{error}</p>
          <Button variant="primary" className="mt-3" onPress={() => void onRetry().catch(() => undefined)}>
            <LuRefreshCw aria-hidden="true" /> Coba lagi
          </Button>
        </div>
      ) : (
        <div role="status" aria-live="polite" className="flex w-full max-w-xs flex-col items-center gap-2">
          <h1 className="text-lg font-bold">{WORKSPACE_LOADING_TITLE}</h1>
          <p className="text-sm text-muted">{WORKSPACE_LOADING_TEXT}</p>
          <div className="mt-3 flex w-full flex-col gap-2" aria-hidden="true">
            <Skeleton className="h-3 w-full rounded-full" />
            <Skeleton className="h-3 w-4/5 rounded-full" />
            <Skeleton className="h-3 w-3/5 rounded-full" />
          </div>
        </div>
      )}
    </div>
  );
}
