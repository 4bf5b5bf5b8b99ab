// Column widths of the wide list tables: each column's bounds and default, kept in page memory only.
import { useCallback, useState } from 'react';

export interface ColumnSpec<Id extends string = string> {
  id: Id;
  header: string;
  minWidth: number;
  maxWidth: number;
  defaultWidth: number;
}

export function clampWidth(width: number, minWidth: number, maxWidth: number): number {
  return Math.min(maxWidth, Math.max(minWidth, width));
}

export type ColumnWidths<Id extends string> = Record<Id, number>;

export function defaultWidths<Id extends string>(columns: readonly ColumnSpec<Id>[]): ColumnWidths<Id> {
  return Object.fromEntries(columns.map((column) => [column.id, column.defaultWidth])) as ColumnWidths<Id>;
}

// The widths start at the defaults on every visit; a resize is held between the column's bounds.
export function useColumnWidths<Id extends string>(columns: readonly ColumnSpec<Id>[]) {
  const [widths, setWidths] = useState(() => defaultWidths(columns));
  const resize = useCallback(
    (id: string, width: number) => {
      const column = columns.find((entry) => entry.id === id);
      if (!column) return;
      const next = clampWidth(width, column.minWidth, column.maxWidth);
      setWidths((current) => (current[column.id] === next ? current : { ...current, [column.id]: next }));
    },
    [columns],
  );
  return { widths, resize };
}
