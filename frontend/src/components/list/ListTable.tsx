// The wide layout of a list page: a sideways-scrolling table with resizable columns and, optionally,
// a first column that stays at the left with a shadow once the rest has scrolled under it.
import { useRef, type Key, type ReactNode } from 'react';
import type { ColumnSpec, ColumnWidths } from '@/lib/list/columns';
import { useScrolledSideways } from '@/lib/list/useScrolledSideways';
import { ResizableColumnHeader } from './ResizableColumnHeader';

// The one element that carries the fixed column's id; its cells below share its classes, not its id.
export const STICKY_COLUMN_ID = 'sticky-column';
export const SHADOW_VISIBLE_CLASS = 'shadow-visible';

export interface ListTableProps<Row, Id extends string> {
  label: string;
  columns: readonly ColumnSpec<Id>[];
  widths: ColumnWidths<Id>;
  onResize: (columnId: string, width: number) => void;
  rows: readonly Row[];
  rowKey: (row: Row) => Key;
  renderCell: (row: Row, columnId: Id) => ReactNode;
  stickyFirstColumn?: boolean;
  stickyLastColumn?: boolean;
}

const HEADER_CELL = 'bg-surface px-3 py-2 text-left text-xs font-semibold uppercase tracking-wide text-muted';
const BODY_CELL = 'overflow-hidden text-ellipsis px-3 py-2 align-middle';
const FIXED_CELL = 'z-[1] bg-surface';

export function ListTable<Row, Id extends string>({
  label,
  columns,
  widths,
  onResize,
  rows,
  rowKey,
  renderCell,
  stickyFirstColumn = false,
  stickyLastColumn = false,
}: ListTableProps<Row, Id>) {
  const scroller = useRef<HTMLDivElement>(null);
  const scrolled = useScrolledSideways(scroller);
  const tableWidth = columns.reduce((sum, column) => sum + widths[column.id], 0);
  const lastIndex = columns.length - 1;

  const fixedClass = (index: number) => {
    if (stickyFirstColumn && index === 0) return `${FIXED_CELL} ${scrolled ? SHADOW_VISIBLE_CLASS : ''}`;
    if (stickyLastColumn && index === lastIndex) return FIXED_CELL;
    return '';
  };

  return (
    <div ref={scroller} className="visible-scrollbar w-full overflow-x-auto rounded-xl border border-separator">
      <table aria-label={label} className="border-collapse text-sm" style={{ tableLayout: 'fixed', width: tableWidth }}>
        <thead>
          <tr className="border-b border-separator">
            {columns.map((column, index) => (
              <ResizableColumnHeader
                key={column.id}
                id={stickyFirstColumn && index === 0 ? STICKY_COLUMN_ID : undefined}
                columnId={column.id}
                width={widths[column.id]}
                minWidth={column.minWidth}
                maxWidth={column.maxWidth}
                onResize={onResize}
                isHeader
                stickyLeft={stickyFirstColumn && index === 0}
                stickyRight={stickyLastColumn && index === lastIndex}
                className={`${HEADER_CELL} ${fixedClass(index)}`}
              >
                {column.header}
              </ResizableColumnHeader>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={rowKey(row)} className="border-b border-separator last:border-b-0">
              {columns.map((column, index) => (
                <td
                  key={column.id}
                  className={`${BODY_CELL} ${fixedClass(index)}`}
                  style={
                    stickyFirstColumn && index === 0
                      ? { position: 'sticky', left: 0 }
                      : stickyLastColumn && index === lastIndex
                        ? { position: 'sticky', right: 0 }
                        : undefined
                  }
                >
                  {renderCell(row, column.id)}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
