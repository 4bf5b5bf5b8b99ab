// A search text and its trimmed value, settled a delay after its last change. The delay counts from the
// change itself rather than from the render that shows it, so a long render of the typed text (a page
// of cards making way for the spinner) does not hold the request back.
import { useCallback, useEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { DEBOUNCE_DELAY_MS } from './useDebouncedValue';

export interface DebouncedSearch {
  search: string;
  setSearch: (search: string) => void;
  settled: string;
}

export function useDebouncedSearch(delay: number = DEBOUNCE_DELAY_MS): DebouncedSearch {
  const [search, setText] = useState('');
  const [settled, setSettled] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  // The trimmed text of the last change: a change that leaves it as it is (a space at the end) lets a
  // running delay go on.
  const latest = useRef('');

  const setSearch = useCallback(
    (next: string) => {
      setText(next);
      const trimmed = next.trim();
      if (trimmed === latest.current) return;
      latest.current = trimmed;
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = setTimeout(() => {
        timer.current = null;
        // Rendered in the timer's own task: the request is sent from that render, and a render left to
        // the scheduler waits for another task first.
        flushSync(() => setSettled(trimmed));
      }, delay);
    },
    [delay],
  );

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  return { search, setSearch, settled };
}
