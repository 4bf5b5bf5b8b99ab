// Grows a text field with its content between a smallest and a largest height, also after a window resize.
import { useCallback, useEffect, type RefObject } from 'react';

export const MIN_FIELD_HEIGHT = 24;
export const MAX_FIELD_HEIGHT = 144;

export function useAutoHeight(field: RefObject<HTMLTextAreaElement | null>, value: string) {
  const fit = useCallback(() => {
    const node = field.current;
    if (!node) return;
    node.style.height = 'auto';
    node.style.height = `${Math.min(MAX_FIELD_HEIGHT, Math.max(MIN_FIELD_HEIGHT, node.scrollHeight))}px`;
  }, [field]);
  useEffect(fit, [fit, value]);
  useEffect(() => {
    window.addEventListener('resize', fit);
    return () => window.removeEventListener('resize', fit);
  }, [fit]);
}
