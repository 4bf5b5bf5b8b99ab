// Paged list state of a page: the newest request wins, cancelled and older answers are dropped.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { PAGE_FAILURE_TEXT } from '@/lib/api/readResourcePage';
import type { PageResult } from '@/lib/api/records';

export interface PageRequest {
  offset: number;
  limit: number;
  signal: AbortSignal;
}

export interface ServerPageOptions<Row, Summary> {
  scope: unknown;
  limit: number;
  readPage: (request: PageRequest) => Promise<PageResult<Row, Summary>>;
  refreshKey?: number;
  enabled?: boolean;
}

export interface ServerPage<Row, Summary> {
  data: Row[];
  total: number;
  summary: Summary | undefined;
  loading: boolean;
  error: string;
  currentPage: number;
  totalPages: number;
  setCurrentPage: (page: number | ((current: number) => number)) => void;
  refresh: () => void;
}

interface Stored<Row, Summary> {
  listKey: string;
  result: PageResult<Row, Summary>;
}

const NO_ROWS: never[] = [];

export function useServerPage<Row, Summary = unknown>({
  scope,
  limit,
  readPage,
  refreshKey = 0,
  enabled = true,
}: ServerPageOptions<Row, Summary>): ServerPage<Row, Summary> {
  const listKey = JSON.stringify([scope, limit]);
  const [pageState, setPageState] = useState({ listKey, page: 1 });
  const [refreshCounter, setRefreshCounter] = useState(0);
  const [stored, setStored] = useState<Stored<Row, Summary> | null>(null);
  const [loading, setLoading] = useState(enabled);
  const [error, setError] = useState('');
  const readPageRef = useRef(readPage);
  readPageRef.current = readPage;
  const latestRequest = useRef(0);

  // A new list identity starts again at page 1, and counts as loading from its first render: until the
  // effect below runs, the old answer is dropped and the list would otherwise show as empty.
  let currentPage = pageState.page;
  if (pageState.listKey !== listKey) {
    currentPage = 1;
    setPageState({ listKey, page: 1 });
    setLoading(enabled);
    setError('');
  }

  // Sent as the new list identity is committed, before the browser paints it: an effect after the paint
  // would hold every request back by a frame, longer while the page is busy.
  useLayoutEffect(() => {
    const requestId = ++latestRequest.current;
    if (!enabled) {
      setLoading(false);
      return;
    }
    const controller = new AbortController();
    const isCurrent = () => requestId === latestRequest.current && !controller.signal.aborted;
    setLoading(true);
    setError('');
    readPageRef
      .current({ offset: (currentPage - 1) * limit, limit, signal: controller.signal })
      .then((result) => {
        if (!isCurrent()) return;
        const lastPage = Math.max(1, Math.ceil(result.total / limit));
        if (currentPage > lastPage) {
          setPageState((state) => (state.listKey === listKey ? { listKey, page: lastPage } : state));
          return;
        }
        // Rendered in the task the answer came in: a render left for a later task lets the browser paint
        // a frame of the spinner first, and the rows wait for the next one.
        flushSync(() => {
          setStored({ listKey, result });
          setLoading(false);
        });
      })
      .catch((failure: unknown) => {
        if (!isCurrent()) return;
        const message = failure instanceof Error ? failure.message : '';
        setError(message || PAGE_FAILURE_TEXT);
        setLoading(false);
      });
    return () => controller.abort();
  }, [listKey, currentPage, limit, refreshCounter, refreshKey, enabled]);

  const setCurrentPage = useCallback(
    (page: number | ((current: number) => number)) => {
      setPageState((state) => {
        const base = state.listKey === listKey ? state.page : 1;
        const next = typeof page === 'function' ? page(base) : page;
        return { listKey, page: Math.max(1, Math.floor(next) || 1) };
      });
    },
    [listKey],
  );

  const refresh = useCallback(() => setRefreshCounter((count) => count + 1), []);

  const result = enabled && stored?.listKey === listKey ? stored.result : null;
  const total = result?.total ?? 0;
  // A page switched on holds no answer for its list until its first request is back: the render in
  // which it is switched on comes before the effect that marks the request, and must not read as an
  // answered empty list (a scanner's Enter would take it for "no match").
  const unanswered = enabled && result === null && error === '';
  return {
    data: result?.data ?? NO_ROWS,
    total,
    summary: result?.summary,
    loading: enabled && (loading || unanswered),
    error: enabled ? error : '',
    currentPage,
    totalPages: Math.ceil(total / limit),
    setCurrentPage,
    refresh,
  };
}
