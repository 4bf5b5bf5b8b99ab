import { Spinner } from '@heroui/react';

export function LoadingScreen({ label }: { label: string }) {
  return (
    <div className="flex h-full min-h-dvh flex-col items-center justify-center gap-3" role="status">
      <Spinner />
      <p className="text-sm text-muted">{label}</p>
    </div>
  );
}
