// The history panel's resizable width: kept in browser storage, limited by the chat area on a wide screen,
// changed by dragging the handle or by its keys; a drag that is abandoned puts the width back.
import { type KeyboardEvent, type PointerEvent, useCallback, useEffect, useRef, useState } from 'react';
import { useMediaQuery } from '@/lib/hooks/useMediaQuery';
import { WIDE_SCREEN_QUERY } from '../pageTexts';
import { clampWidth, DEFAULT_PANEL_WIDTH, KEY_STEP, MIN_PANEL_WIDTH, panelMaxWidth, readStoredWidth, storeWidth } from './panelWidth';

interface Drag {
  pointerId: number;
  startX: number;
  startWidth: number;
  handle: HTMLElement;
  cursor: string;
  userSelect: string;
}

export interface HistoryPanelWidth {
  panelRef: React.RefObject<HTMLElement | null>;
  width: number;
  maxWidth: number;
  dragging: boolean;
  handle: {
    onPointerDown(event: PointerEvent<HTMLElement>): void;
    onPointerMove(event: PointerEvent<HTMLElement>): void;
    onPointerUp(event: PointerEvent<HTMLElement>): void;
    onPointerCancel(event: PointerEvent<HTMLElement>): void;
    onKeyDown(event: KeyboardEvent<HTMLElement>): void;
    onDoubleClick(): void;
  };
}

export function useHistoryPanelWidth(open: boolean): HistoryPanelWidth {
  const wide = useMediaQuery(WIDE_SCREEN_QUERY);
  const panelRef = useRef<HTMLElement | null>(null);
  const [width, setWidthState] = useState(readStoredWidth);
  const [maxWidth, setMaxWidthState] = useState(() => panelMaxWidth(null));
  const [dragging, setDragging] = useState(false);
  const widthRef = useRef(width);
  const maxRef = useRef(maxWidth);
  const committed = useRef(width);
  const drag = useRef<Drag | null>(null);

  const setWidth = useCallback((value: number) => {
    const next = clampWidth(value, maxRef.current);
    widthRef.current = next;
    setWidthState(next);
  }, []);
  const commit = useCallback(() => {
    storeWidth(widthRef.current);
    committed.current = widthRef.current;
  }, []);

  const endDrag = useCallback(
    (keep: boolean) => {
      const current = drag.current;
      if (!current) return;
      drag.current = null;
      setDragging(false);
      if (current.handle.hasPointerCapture?.(current.pointerId)) current.handle.releasePointerCapture(current.pointerId);
      document.body.style.cursor = current.cursor;
      document.body.style.userSelect = current.userSelect;
      if (keep) commit();
      else setWidth(current.startWidth);
    },
    [commit, setWidth],
  );

  // On a wide screen the chat area decides the maximum; the committed width is applied again within it.
  useEffect(() => {
    if (!wide) return;
    const fit = () => {
      if (drag.current) return;
      const parent = panelRef.current?.parentElement;
      const max = panelMaxWidth(parent ? parent.getBoundingClientRect().width : null);
      maxRef.current = max;
      setMaxWidthState(max);
      setWidth(committed.current);
    };
    fit();
    const parent = panelRef.current?.parentElement;
    const observer = parent && typeof ResizeObserver === 'function' ? new ResizeObserver(fit) : null;
    if (parent) observer?.observe(parent);
    const media = window.matchMedia?.(WIDE_SCREEN_QUERY);
    media?.addEventListener('change', fit);
    window.addEventListener('resize', fit);
    return () => {
      observer?.disconnect();
      media?.removeEventListener('change', fit);
      window.removeEventListener('resize', fit);
    };
  }, [wide, open, setWidth]);

  // A drag ends without keeping its width when the window loses the focus or the panel closes.
  useEffect(() => {
    if (!open) {
      endDrag(false);
      return;
    }
    const abandon = () => endDrag(false);
    window.addEventListener('blur', abandon);
    return () => window.removeEventListener('blur', abandon);
  }, [open, endDrag]);
  useEffect(() => () => endDrag(false), [endDrag]);

  const handle = {
    onPointerDown(event: PointerEvent<HTMLElement>) {
      if (event.button !== 0 || !open || drag.current) return;
      event.preventDefault();
      const target = event.currentTarget;
      target.focus();
      target.setPointerCapture?.(event.pointerId);
      drag.current = {
        pointerId: event.pointerId,
        startX: event.clientX,
        startWidth: widthRef.current,
        handle: target,
        cursor: document.body.style.cursor,
        userSelect: document.body.style.userSelect,
      };
      document.body.style.cursor = 'col-resize';
      document.body.style.userSelect = 'none';
      setDragging(true);
    },
    onPointerMove(event: PointerEvent<HTMLElement>) {
      const current = drag.current;
      if (!current || event.pointerId !== current.pointerId) return;
      // The button was let go where no release reached the handle.
      if (event.buttons === 0) {
        endDrag(true);
        return;
      }
      setWidth(current.startWidth + event.clientX - current.startX);
    },
    onPointerUp(event: PointerEvent<HTMLElement>) {
      if (drag.current?.pointerId === event.pointerId) endDrag(true);
    },
    onPointerCancel(event: PointerEvent<HTMLElement>) {
      if (drag.current?.pointerId === event.pointerId) endDrag(false);
    },
    onKeyDown(event: KeyboardEvent<HTMLElement>) {
      if (event.key === 'Escape') {
        if (drag.current) {
          event.preventDefault();
          event.stopPropagation();
          endDrag(false);
        }
        return;
      }
      const next: Record<string, number> = {
        ArrowLeft: widthRef.current - KEY_STEP,
        ArrowRight: widthRef.current + KEY_STEP,
        Home: MIN_PANEL_WIDTH,
        End: maxRef.current,
      };
      if (!(event.key in next) || drag.current) return;
      event.preventDefault();
      setWidth(next[event.key]);
      commit();
    },
    onDoubleClick() {
      setWidth(DEFAULT_PANEL_WIDTH);
      commit();
    },
  };

  return { panelRef, width, maxWidth, dragging, handle };
}
