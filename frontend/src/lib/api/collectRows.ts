// Whole lists for exports, read in steps of 100 rows and bounded at 100,000.
import type { PageResult } from './records';

export const COLLECT_STEP = 100;
export const COLLECT_MAX_ROWS = 100_000;
export const LIST_TOO_LARGE_TEXT = 'Laporan terlalu besar. Pilih periode atau pencarian yang lebih spesifik.';

export type RowReader<Row> = (offset: number, limit: number) => Promise<Row[]>;
export type PageReader<Row> = (offset: number, limit: number) => Promise<PageResult<Row, unknown>>;

export interface CollectOptions<Row> {
  // A row whose key was already read is dropped: a row written while the list is read shifts the
  // offsets of the later pages, and the row at a page's edge comes back once more.
  keyOf?: (row: Row) => unknown;
  // After each page: the rows kept so far, and the list's size when the answer tells it.
  onProgress?: (read: number, total: number | null) => void;
}

// The rows kept so far, without repeats when the caller names a key.
class RowCollector<Row> {
  readonly rows: Row[] = [];
  private readonly seen = new Set<unknown>();

  constructor(private readonly options: CollectOptions<Row>) {}

  add(batch: Row[], total: number | null): void {
    const { keyOf, onProgress } = this.options;
    for (const row of batch) {
      if (keyOf) {
        const key = keyOf(row);
        if (this.seen.has(key)) continue;
        this.seen.add(key);
      }
      this.rows.push(row);
    }
    if (this.rows.length > COLLECT_MAX_ROWS) throw new Error(LIST_TOO_LARGE_TEXT);
    onProgress?.(this.rows.length, total);
  }
}

export async function collectListRows<Row>(read: RowReader<Row>, options: CollectOptions<Row> = {}): Promise<Row[]> {
  const collector = new RowCollector(options);
  for (let offset = 0; offset <= COLLECT_MAX_ROWS; offset += COLLECT_STEP) {
    const batch = await read(offset, COLLECT_STEP);
    if (batch.length > COLLECT_STEP) throw new Error(LIST_TOO_LARGE_TEXT);
    collector.add(batch, null);
    if (batch.length < COLLECT_STEP) return collector.rows;
  }
  throw new Error(LIST_TOO_LARGE_TEXT);
}

export async function collectPagedRows<Row>(read: PageReader<Row>, options: CollectOptions<Row> = {}): Promise<Row[]> {
  const collector = new RowCollector(options);
  for (let offset = 0; offset <= COLLECT_MAX_ROWS; offset += COLLECT_STEP) {
    const page = await read(offset, COLLECT_STEP);
    const batch = Array.isArray(page.data) ? page.data : [];
    if (page.total > COLLECT_MAX_ROWS || batch.length > COLLECT_STEP) throw new Error(LIST_TOO_LARGE_TEXT);
    collector.add(batch, page.total);
    if (collector.rows.length >= page.total || batch.length < COLLECT_STEP) return collector.rows;
  }
  throw new Error(LIST_TOO_LARGE_TEXT);
}
