// Minimal full-screen overlay for narrow screens until the application shell's own one is in place.
import { Button } from '@heroui/react';
import type { ReactNode } from 'react';
import { IoClose } from 'react-icons/io5';

export interface MobileOverlayProps {
  isOpen: boolean;
  title: string;
  closeLabel: string;
  onClose: () => void;
  children: ReactNode;
}

export function MobileOverlay({ isOpen, title, closeLabel, onClose, children }: MobileOverlayProps) {
  if (!isOpen) return null;
  return (
    <div role="dialog" aria-modal="true" aria-label={title} className="fixed inset-0 z-50 flex flex-col bg-background">
      <div className="flex items-center justify-between border-b border-separator p-3">
        <h2 className="text-lg font-semibold">{title}</h2>
        <Button isIconOnly variant="ghost" aria-label={closeLabel} onPress={onClose}>
          <IoClose />
        </Button>
      </div>
      <div className="flex-1 overflow-auto p-3">{children}</div>
    </div>
  );
}
