// A table cell of a fixed pixel width whose right edge the user drags to resize the column.
import { useEffect, useRef, type CSSProperties, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';

export interface ResizableColumnHeaderProps {
  columnId: string;
  width: number;
  minWidth: number;
  maxWidth: number;
  onResize: (columnId: string, width: number) => void;
  isHeader?: boolean;
  stickyRight?: boolean;
  className?: string;
  children?: ReactNode;
}

interface Drag {
  startX: number;
  startWidth: number;
  move: (event: MouseEvent) => void;
  end: () => void;
}

export function clampWidth(width: number, minWidth: number, maxWidth: number): number {
  return Math.min(maxWidth, Math.max(minWidth, width));
}

export function ResizableColumnHeader({
  columnId,
  width,
  minWidth,
  maxWidth,
  onResize,
  isHeader = false,
  stickyRight = false,
  className = '',
  children,
}: ResizableColumnHeaderProps) {
  const drag = useRef<Drag | null>(null);
  const latest = useRef({ columnId, minWidth, maxWidth, onResize });
  latest.current = { columnId, minWidth, maxWidth, onResize };

  // The document listeners live only during a drag; a cell that goes away mid-drag removes them.
  useEffect(() => () => drag.current?.end(), []);

  const startDrag = (event: ReactMouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    drag.current?.end();
    const move = (moved: MouseEvent) => {
      const current = drag.current;
      if (!current) return;
      const { columnId: id, minWidth: min, maxWidth: max, onResize: resize } = latest.current;
      resize(id, clampWidth(current.startWidth + (moved.clientX - current.startX), min, max));
    };
    const end = () => {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', end);
      document.body.style.cursor = '';
      document.body.style.userSelect = '';
      drag.current = null;
    };
    drag.current = { startX: event.clientX, startWidth: width, move, end };
    document.body.style.cursor = 'col-resize';
    document.body.style.userSelect = 'none';
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', end);
  };

  const style: CSSProperties = {
    width,
    minWidth: width,
    maxWidth: width,
    ...(stickyRight ? { position: 'sticky', right: 0 } : { position: 'relative' }),
  };
  const Cell = isHeader ? 'th' : 'td';
  return (
    <Cell style={style} className={className}>
      {children}
      <span
        aria-hidden="true"
        title="Drag to resize"
        onMouseDown={startDrag}
        className="absolute inset-y-0 -right-0.5 z-10 w-1 cursor-col-resize bg-transparent hover:bg-accent"
      />
    </Cell>
  );
}
