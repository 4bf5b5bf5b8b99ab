// Whether a scrolling element has been scrolled sideways, for the shadow beside a fixed column.
import { useEffect, useState, type RefObject } from 'react';

export const SIDEWAYS_SCROLL_THRESHOLD_PX = 1;

export function useScrolledSideways(ref: RefObject<HTMLElement | null>): boolean {
  const [scrolled, setScrolled] = useState(false);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    // Read only on scroll: a read at mount would force a layout of the fresh table before its first paint.
    const update = () => setScrolled(element.scrollLeft > SIDEWAYS_SCROLL_THRESHOLD_PX);
    element.addEventListener('scroll', update, { passive: true });
    return () => element.removeEventListener('scroll', update);
  }, [ref]);
  return scrolled;
}
