// @vitest-environment jsdom
// A list written whole is kept as bundles of rows and device writes store single rows over them: the copy
// read back whole, and rows read by id, are the list as the changes left it, across bundle edges.
import { afterEach, describe, expect, it } from 'vitest';
import type { Product } from '@/lib/api/records';
import { forgetRememberedRecords, readOfflineRecord, readStoreParts, updateOfflineRecord } from '../database';
import { storedSales } from '../reads/storedSales';
import { freshStoreRecord, type StoreRecord } from '../records';
import { product, RECORD_KEY, sale, startOfflineWorld, stopOfflineWorld, storedRecord } from '../testSupport/offlineWorld';
import { BUNDLE_ROWS, BUNDLE_SLICE, getRows, ROW_SLICE, type Row } from './rowBundles';
import { dropRow, touchRow } from './rowChanges';
import { rowsKeyOf } from './storeLayout';

afterEach(stopOfflineWorld);

// Three bundles, the last one short.
const COUNT = 2 * BUNDLE_ROWS + 5;
const catalog = () => Array.from({ length: COUNT }, (_, i) => product(i + 1));

type Change = (record: StoreRecord) => void;

const edit =
  (id: number, stock: number): Change =>
  (record) => {
    const row = record.rows.products.find((entry) => entry.id === id)!;
    row.stock = stock;
    touchRow(record, 'products', row);
  };
const remove =
  (id: number): Change =>
  (record) => {
    const products = record.rows.products;
    products.splice(
      products.findIndex((entry) => entry.id === id),
      1,
    );
    dropRow(record, 'products', id);
  };
const add =
  (id: number, stock = 1): Change =>
  (record) => {
    const row = product(id, { stock });
    record.rows.products.push(row);
    touchRow(record, 'products', row);
  };
const replaceWhole: Change = (record) => {
  record.rows.products = record.rows.products.filter((row) => row.id % 2 === 0);
};

// Each change is a write of its own; the expectation is the same changes made on a copy in memory only.
async function applyAll(changes: Change[]): Promise<Product[]> {
  const expected = { ...freshStoreRecord(), rows: { ...freshStoreRecord().rows, products: catalog() } };
  for (const change of changes) {
    change(expected);
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, change);
  }
  return expected.rows.products.sort((a, b) => a.id - b.id);
}

const storedIds = async (ids: number[]) =>
  readStoreParts<(Row | undefined)[]>(RECORD_KEY, (tx, meta, done) => getRows(tx, rowsKeyOf(RECORD_KEY, meta), 'products', ids, done));

describe('rows kept in bundles under single rows', () => {
  it.each<[string, Change[]]>([
    [
      'rows of each bundle changed in place, at its edges too',
      [edit(1, 7), edit(BUNDLE_ROWS, 8), edit(BUNDLE_ROWS + 1, 9), edit(COUNT, 3)],
    ],
    ['rows taken out of a bundle, the first and the last of one among them', [remove(BUNDLE_ROWS + 1), remove(2 * BUNDLE_ROWS), remove(5)]],
    ['a row taken out and later put back under its id', [remove(BUNDLE_ROWS), add(BUNDLE_ROWS, 4)]],
    ['a row changed twice, then taken out', [edit(3, 1), edit(3, 2), remove(3)]],
    ['device rows below every bundle and a row above them', [add(-2), add(-1), add(COUNT + 10)]],
    ['a list written whole after single rows were stored over its bundles', [edit(2, 5), remove(4), replaceWhole, edit(6, 9)]],
  ])('%s', async (_name, changes) => {
    await startOfflineWorld({ rows: { products: catalog() } });
    const expected = await applyAll(changes);
    const stored = (await storedRecord()).rows.products;
    expect([...stored].sort((a, b) => a.id - b.id)).toEqual(expected);

    // Every id read alone, with ids that were never there, in no order.
    const ids = [COUNT + 50, ...expected.map((row) => row.id).reverse(), 0, BUNDLE_ROWS, 3, 4];
    const byId = new Map(expected.map((row) => [row.id, row]));
    expect(await storedIds(ids)).toEqual(ids.map((id) => byId.get(id)));
  });

  it('keeps the last row of an id that a list holds twice, as single records put in turn would', async () => {
    await startOfflineWorld({ rows: { products: [product(2), product(1, { stock: 1 }), product(1, { stock: 2 })] } });
    expect((await storedRecord()).rows.products.map((row) => [row.id, row.stock])).toEqual([
      [1, 2],
      [2, 10],
    ]);
  });
});

// The load reads a list a slice at a time and asks for the next slice from the last key of this one: a row
// at a slice's edge must come back once, and a list of exactly whole slices must end.
describe('a list read back whole across the slices of the load', () => {
  const BUNDLED_SLICE = BUNDLE_SLICE * BUNDLE_ROWS;
  const singles =
    (count: number, from = 1): Change =>
    (record) => {
      for (let id = from; id < from + count; id++) add(id)(record);
    };
  it.each<[string, number, Change[]]>([
    ['single rows filling whole slices', 0, [singles(2 * ROW_SLICE)]],
    ['single rows one past a slice, device rows below them', 0, [singles(ROW_SLICE + 1), add(-2), add(-1)]],
    ['bundles filling a whole slice', BUNDLED_SLICE, []],
    [
      'bundles one past a slice, with single rows over the rows at its edge',
      BUNDLED_SLICE + 1,
      [edit(BUNDLED_SLICE, 4), remove(BUNDLED_SLICE + 1), edit(1, 2), add(BUNDLED_SLICE + 5)],
    ],
  ])('%s', async (_name, bundled, changes) => {
    const rows = Array.from({ length: bundled }, (_, i) => product(i + 1));
    await startOfflineWorld({ rows: { products: rows } });
    const expected = structuredClone(rows);
    const record = { ...freshStoreRecord(), rows: { ...freshStoreRecord().rows, products: expected } };
    for (const change of changes) {
      change(record);
      await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, change);
    }
    const stored = (await storedRecord()).rows.products;
    expect(stored.map((row) => [row.id, row.stock])).toEqual(
      [...record.rows.products].sort((a, b) => a.id - b.id).map((row) => [row.id, row.stock]),
    );
  });
});

describe('a copy loaded while the page reads a few records', () => {
  // The load holds its slices back while such reads run and goes on after them, in the same transaction.
  it('answers the reads meanwhile and still loads the whole copy', async () => {
    const count = 3 * ROW_SLICE + 7;
    await startOfflineWorld();
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      for (let id = 1; id <= count; id++) {
        const row = sale(id, new Date(Date.UTC(2025, 0, 1, 0, 0, id)).toISOString(), [{ product_id: 1, quantity: 1, price: 1_000 }]);
        record.rows.transactions.push(row);
        touchRow(record, 'transactions', row);
      }
    });
    forgetRememberedRecords();
    let loaded = false;
    const load = readOfflineRecord<StoreRecord>(RECORD_KEY).then((record) => {
      loaded = true;
      return record!;
    });
    const answers: number[] = [];
    while (!loaded) {
      const page = await storedSales(RECORD_KEY, { start: null, end: null }, 0, 5);
      answers.push(page!.count);
    }
    expect(answers.length).toBeGreaterThan(1);
    expect(new Set(answers)).toEqual(new Set([count]));
    const ids = (await load).rows.transactions.map((row) => row.id);
    expect(ids).toEqual(Array.from({ length: count }, (_, i) => count - i));
  });
});
