// The dashboard's two other views: the skeleton of the first load and the failed load.
import { Button } from '@heroui/react';
import { LuRefreshCw } from 'react-icons/lu';

export function SummarySkeleton() {
  return (
    <div role="status" aria-label="Memuat ringkasan" className="summary-skeleton">
      <span className="sr-only">Memuat ringkasan toko…</span>
      <div className="summary-skeleton__panel" />
      <div className="summary-skeleton__panel" />
      <div className="summary-skeleton__panel" />
    </div>
  );
}

export function SummaryError({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <div className="summary-error">
      <h2 className="text-lg font-bold text-danger">Ringkasan belum dapat dimuat</h2>
      <p role="alert" className="text-sm text-muted">
        {message}
      </p>
      <Button variant="primary" onPress={onRetry}>
        <LuRefreshCw aria-hidden="true" /> Coba lagi
      </Button>
    </div>
  );
}
