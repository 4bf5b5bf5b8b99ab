// The parts of a field made of several typed fields (a date and a time, the two ends of a range): while
// one part is being retyped the whole value is incomplete, which a caller may decline (a sale always
// has a time); the field keeps its parts all the same, and takes the caller's value again only when
// that value comes from elsewhere.
import { useState } from 'react';

export function useHeldParts<P>(value: string, split: (value: string) => P, join: (parts: P) => string, onChange: (value: string) => void) {
  const [held, setHeld] = useState(() => ({ parts: split(value), seen: value }));
  let shown = held;
  if (value !== held.seen) {
    shown = { parts: value === join(held.parts) ? held.parts : split(value), seen: value };
    setHeld(shown);
  }
  const change = (part: Partial<P>) => {
    const parts = { ...shown.parts, ...part };
    setHeld({ parts, seen: value });
    onChange(join(parts));
  };
  return [shown.parts, change] as const;
}
