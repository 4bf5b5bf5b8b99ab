// The states a list area shows instead of its rows: loading, nothing to show, and a failed read.
import { Button } from '@heroui/react';
import { LuRefreshCw } from 'react-icons/lu';
import { ListSkeleton } from './ListSkeleton';

export function ListLoading({ label = 'Memuat data' }: { label?: string }) {
  return <ListSkeleton label={label} />;
}

export function ListEmpty({ text }: { text: string }) {
  return <p className="py-16 text-center text-muted">{text}</p>;
}

// The failure's text in an alert line, then the button that reads the list again.
export function ListError({ text, onRetry }: { text: string; onRetry: () => void }) {
  return (
    <div className="flex flex-wrap items-center gap-3 rounded-xl border border-danger/40 bg-danger/5 px-4 py-3">
      <p role="alert" className="flex-1 text-sm text-danger">
        {text}
      </p>
      <Button size="sm" variant="secondary" onPress={onRetry}>
        <LuRefreshCw aria-hidden="true" /> Coba lagi
      </Button>
    </div>
  );
}
