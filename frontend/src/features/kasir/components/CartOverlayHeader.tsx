import { Button } from '@heroui/react';
import { IoClose } from 'react-icons/io5';

export function CartOverlayHeader({ title, closeLabel, onClose }: { title: string; closeLabel: string; onClose: () => void }) {
  return (
    <div className="flex items-center justify-between border-b border-separator p-3">
      <h2 className="text-lg font-semibold">{title}</h2>
      <Button isIconOnly variant="ghost" aria-label={closeLabel} onPress={onClose}>
        <IoClose />
      </Button>
    </div>
  );
}
