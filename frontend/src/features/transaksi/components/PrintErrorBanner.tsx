// The page's alert for a receipt that could not be printed.
import { Button } from '@heroui/react';

export function PrintErrorBanner({ message, onClose }: { message: string; onClose: () => void }) {
  if (!message) return null;
  return (
    <div
      role="alert"
      className="flex items-start justify-between gap-3 rounded-xl border border-danger bg-danger-soft p-3 text-sm text-danger"
    >
      <p>{message}</p>
      <Button size="sm" variant="ghost" aria-label="Tutup pesan kesalahan" onPress={onClose}>
        Tutup
      </Button>
    </div>
  );
}
