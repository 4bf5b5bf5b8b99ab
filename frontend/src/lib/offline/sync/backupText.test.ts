// The backup written in pieces is, joined, the very text JSON.stringify(document, null, 2) gives.
import { describe, expect, it } from 'vitest';
import { sale } from '../testSupport/offlineWorld';
import { backupPieces } from './backupText';

const year = Array.from({ length: 5_000 }, (_, i) =>
  sale(i + 1, new Date(Date.UTC(2025, 0, 1) + i * 60_000).toISOString(), [{ product_id: 1, quantity: 1, price: 1_000 }]),
);

describe('the backup text', () => {
  it.each<[string, Record<string, unknown>]>([
    ['an empty copy', { user_id: 'u', organization_id: 's', data: { rows: { products: [] }, queue: [], completed: {} } }],
    ['values JSON leaves out or writes as null', { a: undefined, b: [undefined, () => 1, null], c: { d: undefined }, e: 'baris\n"dua"' }],
    ['deep values', { data: { rows: { products: [{ id: 1, variations: [{ id: 2, stock: 0 }], photo_url: null }] }, nextId: -1, readyAt: null } }],
    ['a year of sales', { user_id: 'u', organization_id: 's', data: { rows: { transactions: year }, queue: [{ key: 'k', body: {} }] } }],
  ])('matches JSON.stringify for %s', async (_name, document) => {
    expect((await backupPieces(document)).join('')).toBe(JSON.stringify(document, null, 2));
  });

  it('never holds a large copy as one string', async () => {
    const pieces = await backupPieces({ data: { rows: { transactions: year } } });
    expect(pieces.length).toBeGreaterThan(4);
    expect(Math.max(...pieces.map((piece) => piece.length))).toBeLessThan(512 * 1024);
  });
});
