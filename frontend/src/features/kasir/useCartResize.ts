// Width of the cart panel, set by dragging its left edge.
import { useCallback, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { CART_WIDTH, draggedCartWidth } from './formatting';

export function useCartResize() {
  const [width, setWidth] = useState<number>(CART_WIDTH.initial);
  const rowRef = useRef<HTMLDivElement>(null);

  const startDrag = useCallback((event: ReactPointerEvent) => {
    const row = rowRef.current;
    if (!row || event.button !== 0) return;
    event.preventDefault();
    const { style } = document.body;
    const previous = { cursor: style.cursor, userSelect: style.userSelect };
    style.cursor = 'col-resize';
    style.userSelect = 'none';
    const move = (moveEvent: PointerEvent) => {
      const bounds = row.getBoundingClientRect();
      setWidth(draggedCartWidth(bounds.left, bounds.width, moveEvent.clientX));
    };
    const stop = () => {
      style.cursor = previous.cursor;
      style.userSelect = previous.userSelect;
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', stop);
      window.removeEventListener('pointercancel', stop);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', stop);
    window.addEventListener('pointercancel', stop);
  }, []);

  return { width, rowRef, startDrag };
}
