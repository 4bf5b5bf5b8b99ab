// Page sizes offered by the list pages under their tables.
export const LIST_PAGE_SIZES = [20, 40, 60, 80, 100] as const;
export const DEFAULT_LIST_PAGE_SIZE = 20;

// The rows a page shows, counted from 1: page 2 of 20 rows over 35 rows is 21 to 35.
export function pageRange(currentPage: number, pageSize: number, total: number): { first: number; last: number } {
  return { first: (currentPage - 1) * pageSize + 1, last: Math.min(currentPage * pageSize, total) };
}
