// Sorted views and search texts of one store record, built once per record and shared by every read of
// it: a page, a search keystroke or the summary then filters and slices instead of sorting again.
import type { Discount, Expense, Product, Transaction } from '@/lib/api/records';
import type { OfflineResource, StoreRecord } from '../records';
import { rangeIsOpen, type TimeRange } from './dateRange';
import { LineProducts } from './lineProducts';
import { stableOrder } from './stableOrder';
import { boundKey, NO_TIME, timeKey } from './timeKey';

export type ResourceRow = Product | Discount | Expense | Transaction;

export const SEARCH_FIELDS: Record<OfflineResource, readonly string[]> = {
  transactions: ['id'],
  products: ['name', 'description', 'id'],
  expenses: ['description', 'category', 'payment_method'],
  discounts: ['name', 'code'],
};

function fieldText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value).toLowerCase();
}

// One ordering of a resource's rows, with their time keys when the order is by time.
export class RowView<Row extends ResourceRow> {
  private texts?: string[][];

  constructor(
    readonly resource: OfflineResource,
    readonly rows: Row[],
    readonly keys: string[] | null,
  ) {}

  // The positions [from, to) of the rows inside the range; the rows are newest first, undated ones last.
  bounds(range: TimeRange): [number, number] {
    const keys = this.keys;
    if (!keys || rangeIsOpen(range)) return [0, this.rows.length];
    const first = (keep: (key: string) => boolean) => {
      let low = 0;
      let high = keys.length;
      while (low < high) {
        const middle = (low + high) >>> 1;
        if (keep(keys[middle])) low = middle + 1;
        else high = middle;
      }
      return low;
    };
    const end = range.end === null ? null : boundKey(range.end);
    const start = range.start === null ? null : boundKey(range.start);
    const from = end === null ? 0 : first((key) => key > end);
    const to = start === null ? first((key) => key !== NO_TIME) : first((key) => key >= start);
    return [from, Math.max(from, to)];
  }

  // The rows inside the range whose search fields hold `search` (lower-case), in this view's order.
  select(range: TimeRange, search: string): Row[] {
    const [from, to] = this.bounds(range);
    if (search === '') return from === 0 && to === this.rows.length ? this.rows : this.rows.slice(from, to);
    const texts = (this.texts ??= this.rows.map((row) => SEARCH_FIELDS[this.resource].map((f) => fieldText((row as never)[f]))));
    const found: Row[] = [];
    for (let i = from; i < to; i++) {
      const fields = texts[i];
      for (let f = 0; f < fields.length; f++) {
        if (fields[f].includes(search)) {
          found.push(this.rows[i]);
          break;
        }
      }
    }
    return found;
  }
}

function inOrder<T>(values: T[], order: Int32Array): T[] {
  const out = new Array<T>(order.length);
  for (let i = 0; i < order.length; i++) out[i] = values[order[i]];
  return out;
}

function byIdAscending<Row extends ResourceRow>(resource: OfflineResource, rows: Row[]): RowView<Row> {
  const order = stableOrder(rows.length, (i, j) => rows[i].id - rows[j].id);
  return new RowView(resource, order ? inOrder(rows, order) : rows, null);
}

function newestFirst<Row extends ResourceRow>(resource: OfflineResource, rows: Row[], timeOf: (row: Row) => unknown): RowView<Row> {
  const keys = rows.map((row) => timeKey(timeOf(row)));
  const after = (i: number, j: number) => (keys[i] === keys[j] ? rows[j].id - rows[i].id : keys[i] < keys[j] ? 1 : -1);
  const order = stableOrder(rows.length, after);
  return order ? new RowView(resource, inOrder(rows, order), inOrder(keys, order)) : new RowView(resource, rows, keys);
}

export class RecordIndex {
  private readonly views = new Map<string, RowView<ResourceRow>>();
  private names?: Map<number, string>;
  private lines?: LineProducts;

  constructor(private readonly record: StoreRecord) {}

  private view<Row extends ResourceRow>(name: string, make: () => RowView<Row>): RowView<Row> {
    let view = this.views.get(name);
    if (!view) {
      view = make() as unknown as RowView<ResourceRow>;
      this.views.set(name, view);
    }
    return view as unknown as RowView<Row>;
  }

  salesNewestFirst(): RowView<Transaction> {
    return this.view('sales', () => newestFirst('transactions', this.record.rows.transactions, (row) => row.created_at));
  }

  // The line products of salesNewestFirst(), by the positions of that view.
  saleLines(): LineProducts {
    return (this.lines ??= new LineProducts(this.salesNewestFirst().rows));
  }

  expensesNewestFirst(): RowView<Expense> {
    return this.view('expenses', () => newestFirst('expenses', this.record.rows.expenses, (row) => row.date));
  }

  idAscending<Row extends ResourceRow>(resource: OfflineResource): RowView<Row> {
    return this.view(`${resource}:id`, () => byIdAscending(resource, this.record.rows[resource] as Row[]));
  }

  productName(id: number): string | undefined {
    if (!this.names) {
      this.names = new Map();
      for (const product of this.record.rows.products) this.names.set(product.id, product.name);
    }
    return this.names.get(id);
  }
}

const indexes = new WeakMap<StoreRecord, RecordIndex>();

export function indexOf(record: StoreRecord): RecordIndex {
  let index = indexes.get(record);
  if (!index) {
    index = new RecordIndex(record);
    indexes.set(record, index);
  }
  return index;
}
