import { useEffect, useState } from 'react';

export const BUBBLE_MOVE_MS = 420;
export const BUBBLE_ICON_SWAP_MS = Math.round(0.55 * BUBBLE_MOVE_MS);

// The bubble's icon follows the active slot after the swap delay (at once with reduced motion);
// `fading` is true while the old icon waits to be replaced.
export function useBubbleIcon(target: string | null, reducedMotion: boolean): { shown: string | null; fading: boolean } {
  const [shown, setShown] = useState(target);
  useEffect(() => {
    if (reducedMotion) {
      setShown(target);
      return;
    }
    const timer = setTimeout(() => setShown(target), BUBBLE_ICON_SWAP_MS);
    return () => clearTimeout(timer);
  }, [target, reducedMotion]);
  const current = reducedMotion ? target : shown;
  return { shown: current, fading: current !== target };
}
