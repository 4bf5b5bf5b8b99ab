import type Database from 'better-sqlite3';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { openDatabase } from '../db/open.js';
import { migrate } from '../db/schema.js';
import { insertGeneratedProducts } from '../seed/generated-products.js';
import { usesIndex, usesPieceIndex } from './product-search.js';
import { createProduct, deleteProduct, listProducts, pageProducts, updateProduct } from './products.js';
import { createStore, deleteStore } from './stores.js';

const NOW = '2026-03-01T00:00:00.000Z';

// Names that the index and LIKE could read differently: case beyond ASCII, LIKE's and the index query's own
// characters, blanks, code points outside the BMP and lower-casings that change the length.
const NAMES: [string, string | null, number][] = [
  ['Teh Manis', null, 0],
  ['KOPI Hitam', 'Kopi robusta 100% asli', 5],
  ['Gula_Pasir', null, 12],
  ['Café Latte', 'Susu & espresso', 40],
  ['CAFÉ NOIR', null, 9],
  ['Roti "Sobek" Keju', null, 1],
  ['Mi 50% Hemat', 'Isi_5 bungkus', 30],
  ['Sabun\\Cuci', null, 0],
  ['Kecap*Manis', 'teh OR kopi NEAR(a b)', 11],
  ['Air  Mineral', 'name:teh ^awal', 3],
  ['ΟΔΟΣ Σάλτσα', null, 14],
  ['🍵 Teh Hijau', '🍵🍵 dua', 2],
  ['İstanbul Simit', null, 8],
  ['ab', 'x', 10],
];

const SEARCHES = [
  // one and two characters: through the piece index
  't',
  'T',
  'te',
  'é',
  'É',
  '%',
  '_',
  '\\',
  '"',
  '🍵',
  '12',
  // three or more
  'teh',
  'TEH',
  ' teh ',
  'café',
  'CAFÉ',
  'cafe',
  'é n',
  'é noir',
  '50%',
  '0% ',
  'a_p',
  'i_5',
  '___',
  'n\\c',
  'roti "s',
  '"so',
  'p*m',
  'teh or kopi',
  'near(a',
  'name:teh',
  '^aw',
  'r  m',
  'r m',
  'οδος',
  'ΟΔΟΣ',
  'σάλ',
  '🍵 t',
  '🍵🍵',
  'i̇st',
  'ist',
  '123',
  '0001',
  'produk 00012',
  'nomor 1',
  'xyz',
];

// The rule the answers keep: the name, description or id as text, with ASCII letters lower-cased as SQLite's
// LOWER does, contains the search lower-cased; rows by ascending id.
const asciiLower = (text: string) => text.replace(/[A-Z]/g, (c) => c.toLowerCase());

interface Row {
  id: number;
  name: string;
  description: string | null;
  stock: number;
}

let db: Database.Database;
let storeId: string;

function storeRows(store = storeId): Row[] {
  return db.prepare('SELECT id, name, description, stock FROM products WHERE store_id = ? ORDER BY id').all(store) as Row[];
}

function expected(search: string, rows = storeRows()): Row[] {
  return search === ''
    ? rows
    : rows.filter((r) => [r.name, r.description ?? '', String(r.id)].some((field) => asciiLower(field).includes(search)));
}

const page = (params: Record<string, string | number>, store = storeId) =>
  pageProducts(db, store, new URLSearchParams(Object.entries(params).map(([k, v]) => [k, String(v)])));

const ids = (rows: unknown[]) => (rows as Row[]).map((r) => r.id);

function openShop() {
  db = openDatabase(':memory:');
  storeId = createStore(db, 'owner', { name: 'Toko Cari' }, NOW).id;
  for (const [name, description, stock] of NAMES) createProduct(db, storeId, { name, description, stock, price: 1_000, cogs: 500 }, NOW);
  // Ids and names with digits past three characters.
  insertGeneratedProducts(db, storeId, 130, NOW);
  // The same names in another store never appear.
  const other = createStore(db, 'owner', { name: 'Toko Lain' }, NOW).id;
  for (const [name, description] of NAMES) createProduct(db, other, { name, description, price: 1_000, cogs: 500 }, NOW);
}

describe('product search', () => {
  beforeAll(openShop);

  it.each(SEARCHES)('%j answers the rows, totals and stock counts of the plain rule', (raw) => {
    const rows = expected(raw.trim().toLowerCase());
    const answer = page({ search: raw, limit: 100 });
    expect(ids(answer.data)).toEqual(ids(rows).slice(0, 100));
    expect(answer.total).toBe(rows.length);
    expect(answer.summary).toEqual({
      total: rows.length,
      inStock: rows.filter((r) => r.stock >= 10).length,
      lowStock: rows.filter((r) => r.stock >= 1 && r.stock <= 9).length,
      outOfStock: rows.filter((r) => r.stock <= 0).length,
    });
    for (const view of ['catalog', 'selector']) {
      const viewed = page({ search: raw, view, offset: 1, limit: 2 });
      expect(ids(viewed.data)).toEqual(ids(rows).slice(1, 3));
      expect(viewed.summary).toEqual({ total: rows.length });
    }
  });

  it('goes through the index from three code points on', () => {
    expect(['te', '🍵🍵', 'é'].map((s) => usesIndex(s, null))).toEqual([false, false, false]);
    expect(['teh', '🍵🍵🍵', 'é n'].map((s) => usesIndex(s, null))).toEqual([true, true, true]);
    expect(usesIndex('teh', 5)).toBe(false);
    expect(['t', 'te', '🍵🍵', '%'].map((s) => usesPieceIndex(s, null))).toEqual([true, true, true, true]);
    expect(['', 'teh', 't\0', 'te'].map((s, i) => usesPieceIndex(s, i === 3 ? 5 : null))).toEqual([false, false, false, false]);
  });

  it('pages a broad search in id order to its last page', () => {
    const rows = expected('produk');
    expect(rows).toHaveLength(130);
    const last = page({ search: 'produk', view: 'catalog', offset: 120, limit: 12 });
    expect(ids(last.data)).toEqual(ids(rows).slice(120));
    expect(last.total).toBe(130);
  });

  it('narrows to product_id under a search of any length', () => {
    const [first] = storeRows();
    for (const search of ['teh', 'te', 'kopi']) {
      expect(ids(page({ search, product_id: first.id }).data)).toEqual(ids(expected(search, [first])));
    }
  });

  it('searches the plain list without trimming', () => {
    const list = (search: string) => ids(listProducts(db, storeId, new URLSearchParams({ search, limit: '100' })));
    expect(list(' teh')).toEqual(ids(expected(' teh')));
    expect(list(' teh')).not.toEqual(list('teh'));
  });
});

describe('the search index follows the products', () => {
  beforeEach(openShop);

  it('finds renamed and redescribed products by their new texts only', () => {
    const [tea, coffee] = storeRows();
    updateProduct(db, storeId, tea.id, { name: 'Wedang Jahe' }, NOW);
    updateProduct(db, storeId, coffee.id, { description: null }, NOW);
    expect(ids(page({ search: 'wedang' }).data)).toEqual([tea.id]);
    expect(ids(page({ search: 'teh manis' }).data)).toEqual([]);
    expect(ids(page({ search: 'robusta' }).data)).toEqual([]);
    expect(ids(page({ search: 'kopi hitam' }).data)).toEqual([coffee.id]);
  });

  it('forgets deleted products and the products of a deleted store', () => {
    const [tea] = storeRows();
    deleteProduct(db, storeId, tea.id);
    expect(page({ search: 'teh manis' }).total).toBe(0);
    const other = createStore(db, 'owner', { name: 'Toko Tutup' }, NOW).id;
    createProduct(db, other, { name: 'Teh Tutup', price: 1, cogs: 1 }, NOW);
    deleteStore(db, other);
    expect(db.prepare(`SELECT COUNT(*) AS n FROM product_search WHERE product_search MATCH '"teh tutup"'`).get()).toEqual({ n: 0 });
  });

  it('answers short searches by the plain rule after renames, deletions and a deleted store', () => {
    const [tea, coffee, sugar] = storeRows();
    updateProduct(db, storeId, tea.id, { name: 'Wedang Jahe' }, NOW);
    updateProduct(db, storeId, coffee.id, { description: 'Kopi Aceh' }, NOW);
    deleteProduct(db, storeId, sugar.id);
    const other = createStore(db, 'owner', { name: 'Toko Tutup' }, NOW).id;
    createProduct(db, other, { name: 'Teh Tutup', price: 1, cogs: 1 }, NOW);
    deleteStore(db, other);
    for (const search of ['we', 'ma', 'ac', 'ro', 'gu', 'tu', 'h']) {
      const rows = expected(search);
      const answer = page({ search, view: 'catalog', limit: 100 });
      expect([search, ids(answer.data), answer.total]).toEqual([search, ids(rows).slice(0, 100), rows.length]);
    }
    expect(db.prepare('SELECT COUNT(*) AS n FROM product_grams WHERE product_id = ?').get(sugar.id)).toEqual({ n: 0 });
  });

  it('indexes the products a database held before the piece index existed', () => {
    db.exec(`DROP TRIGGER products_grams_insert; DELETE FROM product_grams;`);
    createProduct(db, storeId, { name: 'Sebelum Indeks', price: 1, cogs: 1 }, NOW);
    db.pragma('user_version = 5');
    migrate(db);
    expect(page({ search: 'eb' }).total).toBe(expected('eb').length);
    expect(page({ search: '1' }).total).toBe(expected('1').length);
  });

  it('indexes the products a database held before the index existed', () => {
    db.exec(`DROP TRIGGER products_search_insert; DROP TRIGGER products_search_update; DROP TRIGGER products_search_delete;
             DROP TABLE product_search; PRAGMA user_version = 3;`);
    createProduct(db, storeId, { name: 'Sebelum Indeks', price: 1, cogs: 1 }, NOW);
    migrate(db);
    expect((page({ search: 'sebelum' }).data as Row[]).map((r) => r.name)).toEqual(['Sebelum Indeks']);
    expect(page({ search: 'teh' }).total).toBe(expected('teh').length);
  });
});
