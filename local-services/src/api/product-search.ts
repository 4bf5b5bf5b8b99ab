// Which products a search selects, as SQL over `products p`. A row matches when its name, description or id
// as text, lower-cased by SQLite's LOWER (ASCII letters only), contains the lower-cased search. A search of
// three characters or more is looked up in the trigram index, whose texts are lower-cased the same way, so
// its phrase match is that substring test; one or two characters are one row each of the store's piece index
// (every distinct one- and two-character piece of those texts), which also counts them without reading products.
import { containsPattern } from './paging.js';

// Trigrams: the index has nothing to look up for fewer characters (code points).
export const INDEXED_SEARCH_MIN = 3;

export interface ProductMatch {
  from: string;
  where: string;
  args: unknown[];
  // What to order by for ascending ids: the index walks its own ids in order, a sort would read every match.
  order: string;
  // Where a bare count of the matches can read from instead of `from`, when its `where` needs no product row.
  countFrom?: string;
}

// A phrase of the index's query language matches its text literally; only its quote needs doubling.
const phrase = (search: string) => `"${search.replaceAll('"', '""')}"`;

// A NUL ends the text LIKE compares, not the index's text: such a search reads the rows, as it always did.
export function usesIndex(search: string, productId: number | null): boolean {
  return productId === null && [...search].length >= INDEXED_SEARCH_MIN && !search.includes('\0');
}

// The piece index holds every piece shorter than a trigram.
export function usesPieceIndex(search: string, productId: number | null): boolean {
  const length = [...search].length;
  return productId === null && length > 0 && length < INDEXED_SEARCH_MIN && !search.includes('\0');
}

// `search` is already lower-cased (empty for none).
export function productMatch(storeId: string, search: string, productId: number | null): ProductMatch {
  if (search && usesIndex(search, productId)) {
    return {
      from: 'product_search s CROSS JOIN products p ON p.id = s.rowid',
      where: 's.product_search MATCH ? AND p.store_id = ?',
      args: [phrase(search), storeId],
      order: 's.rowid',
    };
  }
  if (search && usesPieceIndex(search, productId)) {
    return {
      from: 'product_grams g CROSS JOIN products p ON p.id = g.product_id',
      where: 'g.store_key = (SELECT key FROM store_keys WHERE store_id = ?) AND g.gram = ?',
      args: [storeId, search],
      order: 'g.product_id',
      countFrom: 'product_grams g',
    };
  }
  const clauses = ['p.store_id = ?'];
  const args: unknown[] = [storeId];
  if (productId !== null) {
    clauses.push('p.id = ?');
    args.push(productId);
  }
  if (search) {
    const like = containsPattern(search);
    clauses.push(
      `(LOWER(p.name) LIKE ? ESCAPE '\\' OR LOWER(COALESCE(p.description, '')) LIKE ? ESCAPE '\\' OR CAST(p.id AS TEXT) LIKE ? ESCAPE '\\')`,
    );
    args.push(like, like, like);
  }
  // In id order through the store's index: through the stock index the rows would be visited scattered.
  return { from: 'products p INDEXED BY products_store', where: clauses.join(' AND '), args, order: 'p.id' };
}
