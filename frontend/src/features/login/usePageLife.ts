import { useEffect, useRef, type RefObject } from 'react';
import { pageLife, type PageLife } from './cancellableWait';

// The life of the mounted page for event handlers; leaving the page cancels their waits.
export function usePageLife(): RefObject<PageLife> {
  const ref = useRef<PageLife>(pageLife());
  useEffect(() => {
    const life = pageLife();
    ref.current = life;
    return () => life.leave();
  }, []);
  return ref;
}
