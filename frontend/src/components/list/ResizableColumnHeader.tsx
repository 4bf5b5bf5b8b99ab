// A table cell of a fixed width whose right edge the user drags to resize the column.
import { useEffect, useRef, type CSSProperties, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';
import { clampWidth } from '@/lib/list/columns';

export const RESIZE_HANDLE_TITLE = 'Drag to resize';

export interface ResizableColumnHeaderProps {
  columnId: string;
  width: number;
  minWidth: number;
  maxWidth: number;
  onResize: (columnId: string, width: number) => void;
  isHeader?: boolean;
  stickyRight?: boolean;
  // Keeps the cell at the left edge while the table scrolls sideways (the fixed first column).
  stickyLeft?: boolean;
  className?: string;
  id?: string;
  children?: ReactNode;
}

interface Drag {
  startX: number;
  startWidth: number;
  end: () => void;
}

function cellPosition(stickyLeft: boolean, stickyRight: boolean): CSSProperties {
  if (stickyRight) return { position: 'sticky', right: 0 };
  if (stickyLeft) return { position: 'sticky', left: 0 };
  return { position: 'relative' };
}

export function ResizableColumnHeader({
  columnId,
  width,
  minWidth,
  maxWidth,
  onResize,
  isHeader = false,
  stickyRight = false,
  stickyLeft = false,
  className = '',
  id,
  children,
}: ResizableColumnHeaderProps) {
  const latest = useRef({ columnId, width, minWidth, maxWidth, onResize });
  latest.current = { columnId, width, minWidth, maxWidth, onResize };
  const drag = useRef<Drag | null>(null);

  // A cell that goes away during a drag leaves no listeners and gives the pointer back.
  useEffect(() => () => drag.current?.end(), []);

  const startDrag = (event: ReactMouseEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.stopPropagation();
    drag.current?.end();
    const body = document.body.style;
    const previous = { cursor: body.cursor, userSelect: body.userSelect };
    const move = (moveEvent: MouseEvent) => {
      const active = drag.current;
      if (!active) return;
      const { columnId: column, minWidth: min, maxWidth: max, onResize: resize } = latest.current;
      resize(column, clampWidth(active.startWidth + (moveEvent.clientX - active.startX), min, max));
    };
    const end = () => {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', end);
      body.cursor = previous.cursor;
      body.userSelect = previous.userSelect;
      drag.current = null;
    };
    drag.current = { startX: event.clientX, startWidth: latest.current.width, end };
    body.cursor = 'col-resize';
    body.userSelect = 'none';
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', end);
  };

  const Cell = isHeader ? 'th' : 'td';
  return (
    <Cell id={id} className={className} style={{ width, minWidth: width, maxWidth: width, ...cellPosition(stickyLeft, stickyRight) }}>
      {children}
      <div
        aria-hidden="true"
        title={RESIZE_HANDLE_TITLE}
        onMouseDown={startDrag}
        className="absolute inset-y-0 -right-0.5 z-10 w-1 cursor-col-resize bg-transparent transition-colors hover:bg-accent"
      />
    </Cell>
  );
}
