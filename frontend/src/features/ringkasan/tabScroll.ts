// Keeps the chosen period tab in sight in the sideways-scrolling tab strip.
import { useEffect, type RefObject } from 'react';
import { REDUCED_MOTION_QUERY } from '@/lib/hooks/useMediaQuery';

export interface Span {
  left: number;
  right: number;
}

// How to scroll the selected tab into view, or null to leave the strip where it is: a tab wholly out of
// sight is centred; the strip's first or last tab, or the first or last one partly in sight, is brought
// fully in (the strip's ends aligned to their edge, the others centred).
export function tabScrollAlignment(strip: Span, tabs: readonly Span[], selected: number): ScrollLogicalPosition | null {
  const tab = tabs[selected];
  if (!tab) return null;
  const inSight = (span: Span) => span.right > strip.left && span.left < strip.right;
  if (!inSight(tab)) return 'center';
  const visible = tabs.map((span, index) => (inSight(span) ? index : -1)).filter((index) => index >= 0);
  const last = tabs.length - 1;
  if (selected !== 0 && selected !== last && selected !== visible[0] && selected !== visible[visible.length - 1]) return null;
  return selected === 0 ? 'start' : selected === last ? 'end' : 'center';
}

export function usePeriodTabScroll(stripRef: RefObject<HTMLElement | null>, period: string): void {
  useEffect(() => {
    const strip = stripRef.current;
    if (!strip) return;
    const tabs = [...strip.querySelectorAll<HTMLElement>('[role="tab"]')];
    const selected = tabs.findIndex((tab) => tab.getAttribute('aria-selected') === 'true');
    const box = strip.getBoundingClientRect();
    const inline = tabScrollAlignment(
      box,
      tabs.map((tab) => tab.getBoundingClientRect()),
      selected,
    );
    if (!inline) return;
    const reduced = window.matchMedia?.(REDUCED_MOTION_QUERY).matches ?? false;
    tabs[selected].scrollIntoView({ behavior: reduced ? 'auto' : 'smooth', block: 'nearest', inline });
  }, [stripRef, period]);
}
