// Whole lists for exports, read in steps of 100 rows and bounded at 100,000.
import type { PageResult } from './records';

export const COLLECT_STEP = 100;
export const COLLECT_MAX_ROWS = 100_000;
export const LIST_TOO_LARGE_TEXT = 'Laporan terlalu besar. Pilih periode atau pencarian yang lebih spesifik.';

export type RowReader<Row> = (offset: number, limit: number) => Promise<Row[]>;
export type PageReader<Row> = (offset: number, limit: number) => Promise<PageResult<Row, unknown>>;

export async function collectListRows<Row>(read: RowReader<Row>): Promise<Row[]> {
  const rows: Row[] = [];
  for (let offset = 0; offset <= COLLECT_MAX_ROWS; offset += COLLECT_STEP) {
    const batch = await read(offset, COLLECT_STEP);
    if (batch.length > COLLECT_STEP || rows.length + batch.length > COLLECT_MAX_ROWS) {
      throw new Error(LIST_TOO_LARGE_TEXT);
    }
    rows.push(...batch);
    if (batch.length < COLLECT_STEP) return rows;
  }
  throw new Error(LIST_TOO_LARGE_TEXT);
}

export async function collectPagedRows<Row>(read: PageReader<Row>): Promise<Row[]> {
  const rows: Row[] = [];
  for (let offset = 0; offset <= COLLECT_MAX_ROWS; offset += COLLECT_STEP) {
    const page = await read(offset, COLLECT_STEP);
    const batch = Array.isArray(page.data) ? page.data : [];
    if (page.total > COLLECT_MAX_ROWS || batch.length > COLLECT_STEP || rows.length + batch.length > COLLECT_MAX_ROWS) {
      throw new Error(LIST_TOO_LARGE_TEXT);
    }
    rows.push(...batch);
    if (rows.length >= page.total || batch.length < COLLECT_STEP) return rows;
  }
  throw new Error(LIST_TOO_LARGE_TEXT);
}
