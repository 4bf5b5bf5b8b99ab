import { useEffect, useState } from 'react';

export const DEBOUNCE_DELAY_MS = 250;

// The trimmed value, settled a delay after its last change.
export function useDebouncedValue(value: string, delay: number = DEBOUNCE_DELAY_MS): string {
  const trimmed = value.trim();
  const [settled, setSettled] = useState(trimmed);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(trimmed), delay);
    return () => clearTimeout(timer);
  }, [trimmed, delay]);
  return settled;
}
