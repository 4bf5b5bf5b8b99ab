import { describe, expect, it } from 'vitest';
import { MAX_MERGED_RUNS, stableOrder } from './stableOrder';

// Rows as [key, tag]: ordered by key only, so the tags show whether equal keys kept their positions.
const rows = (keys: number[]) => keys.map((key, tag) => ({ key, tag }));
// Falling pairs of equal keys: each pair is one run.
const runsOfPairs = (runs: number) => Array.from({ length: runs * 2 }, (_, i) => runs - Math.floor(i / 2));

describe('stableOrder', () => {
  it.each([
    ['empty', []],
    ['one row', [4]],
    ['in order', [1, 2, 2, 3]],
    ['a newest row at the end', [2, 3, 5, 8, 1]],
    ['an oldest row at the front', [9, 1, 2, 3]],
    ['two runs with equal keys across them', [1, 3, 3, 5, 0, 3, 3, 6]],
    ['a short run against a long one, ties included', [...Array.from({ length: 40 }, (_, i) => i), 3, 17, 17, 39]],
    ['a long run against a short one, ties included', [5, 20, 20, ...Array.from({ length: 40 }, (_, i) => i)]],
    ['two interleaved runs', [0, 2, 4, 6, 8, 1, 3, 5, 7, 9]],
    ['as many runs as are merged', runsOfPairs(MAX_MERGED_RUNS)],
    ['more runs than are merged', runsOfPairs(MAX_MERGED_RUNS + 1)],
  ])('gives the order of a stable sort: %s', (_name, keys) => {
    const list = rows(keys);
    const compare = (i: number, j: number) => list[i].key - list[j].key;
    const expected = [...list].sort((a, b) => a.key - b.key);
    const order = stableOrder(list.length, compare);
    expect(order === null ? list : Array.from(order, (i) => list[i])).toEqual(expected);
  });
});
