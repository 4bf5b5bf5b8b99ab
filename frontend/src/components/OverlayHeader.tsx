import { Button } from '@heroui/react';
import { LuX } from 'react-icons/lu';

// Title row of a narrow-screen overlay, with its close button.
export function OverlayHeader({ title, closeLabel = 'Tutup', onClose }: { title: string; closeLabel?: string; onClose: () => void }) {
  return (
    <div className="flex items-center justify-between px-4 pb-3">
      <h2 className="text-lg font-bold">{title}</h2>
      <Button isIconOnly variant="ghost" aria-label={closeLabel} onPress={onClose}>
        <LuX />
      </Button>
    </div>
  );
}
