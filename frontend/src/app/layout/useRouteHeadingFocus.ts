// After a move to another page, the keyboard starts at that page's heading, not at the navigation
// entry that was pressed: a screen reader reads the new page, and Tab goes on from its top.
import { useEffect, useRef, type RefObject } from 'react';

// Pages load their modules on first use; their heading may come a moment later.
export const HEADING_WAIT_MS = 3_000;

function shownHeading(frame: HTMLElement): HTMLElement | null {
  for (const heading of frame.querySelectorAll<HTMLElement>('h1')) {
    if (heading.getClientRects().length > 0) return heading;
  }
  return null;
}

function focusHeading(frame: HTMLElement): boolean {
  const heading = shownHeading(frame);
  if (!heading) return false;
  if (!heading.hasAttribute('tabindex')) {
    heading.tabIndex = -1;
    heading.classList.add('outline-none');
  }
  heading.focus({ preventScroll: true });
  return true;
}

export function useRouteHeadingFocus(frame: RefObject<HTMLElement | null>, pathname: string): void {
  const shownPath = useRef(pathname);
  useEffect(() => {
    if (shownPath.current === pathname) return;
    shownPath.current = pathname;
    const root = frame.current;
    if (!root || focusHeading(root)) return;
    const observer = new MutationObserver(() => {
      if (focusHeading(root)) observer.disconnect();
    });
    observer.observe(root, { childList: true, subtree: true });
    const timer = setTimeout(() => observer.disconnect(), HEADING_WAIT_MS);
    return () => {
      observer.disconnect();
      clearTimeout(timer);
    };
  }, [frame, pathname]);
}
