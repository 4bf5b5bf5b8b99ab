// A button inside a list row. Rows come by the hundred, so this is a native button with the component
// library's button classes rather than a full pressable component in every row.
import { buttonVariants } from '@heroui/react';
import type { ReactNode } from 'react';

export interface RowButtonProps {
  onPress: () => void;
  children: ReactNode;
  variant?: 'secondary' | 'ghost' | 'danger-soft';
  // An icon-only button needs a label; it is also shown as the button's tooltip.
  label?: string;
  isDisabled?: boolean;
}

export function RowButton({ onPress, children, variant = 'secondary', label, isDisabled = false }: RowButtonProps) {
  return (
    <button
      type="button"
      className={buttonVariants({ size: 'sm', variant, isIconOnly: label !== undefined })}
      aria-label={label}
      title={label}
      disabled={isDisabled}
      onClick={onPress}
    >
      {children}
    </button>
  );
}
