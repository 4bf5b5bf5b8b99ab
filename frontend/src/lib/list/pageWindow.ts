export const PAGE_WINDOW_SIZE = 5;

// The page numbers to show as buttons: up to five consecutive pages around the current one.
export function pageWindow(currentPage: number, totalPages: number): number[] {
  const count = Math.min(PAGE_WINDOW_SIZE, Math.max(0, totalPages));
  const start = Math.max(1, Math.min(currentPage - 2, totalPages - (PAGE_WINDOW_SIZE - 1)));
  return Array.from({ length: count }, (_, index) => start + index);
}
