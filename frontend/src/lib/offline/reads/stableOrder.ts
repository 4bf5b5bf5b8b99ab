// The positions 0..count-1 in the order a stable sort by `compare` gives. A copy is almost always in order
// already, or a few runs in order (a sale refreshed after an online change goes to the end of its list), so
// those runs are merged, in linear time, and only a list of many runs is sorted.
export const MAX_MERGED_RUNS = 8;

type Compare = (a: number, b: number) => number;

// The positions where a run begins; stops counting once there are more runs than are merged.
function runStarts(count: number, compare: Compare): number[] {
  const starts = [0];
  for (let i = 1; i < count && starts.length <= MAX_MERGED_RUNS; i++) if (compare(i - 1, i) > 0) starts.push(i);
  return starts;
}

// The first index in [from, to) where `before` stops holding; it holds for a leading part of the range.
// Probes at growing steps first, so an answer near `from` costs few calls whatever the range's length.
function firstNotBefore(from: number, to: number, before: (index: number) => boolean): number {
  let low = from;
  let probe = from;
  for (let step = 1; probe < to && before(probe); step *= 2) {
    low = probe + 1;
    probe = low + step;
  }
  let high = Math.min(probe, to);
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (before(middle)) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Merges the ordered positions left[0, leftEnd) with the run of positions [runStart, runEnd) into out. On
// ties the left one comes first, as a stable sort keeps the earlier position first. Each row of the shorter
// side is placed by a search, so a few rows out of place cost copies, not a comparison per row.
function merge(left: Int32Array, leftEnd: number, runStart: number, runEnd: number, out: Int32Array, compare: Compare): void {
  let l = 0;
  let r = runStart;
  let o = 0;
  if (runEnd - runStart <= leftEnd) {
    for (; r < runEnd; r++) {
      const right = r;
      const until = firstNotBefore(l, leftEnd, (i) => compare(left[i], right) <= 0);
      while (l < until) out[o++] = left[l++];
      out[o++] = right;
    }
  } else {
    for (; l < leftEnd; l++) {
      const position = left[l];
      const until = firstNotBefore(r, runEnd, (i) => compare(position, i) > 0);
      while (r < until) out[o++] = r++;
      out[o++] = position;
    }
  }
  while (l < leftEnd) out[o++] = left[l++];
  while (r < runEnd) out[o++] = r++;
}

// Null when the positions are in order already.
export function stableOrder(count: number, compare: Compare): Int32Array | null {
  const starts = runStarts(count, compare);
  if (starts.length === 1) return null;
  let order = new Int32Array(count);
  for (let i = 0; i < count; i++) order[i] = i;
  if (starts.length > MAX_MERGED_RUNS) return Int32Array.from(Array.from(order).sort(compare));
  let next = new Int32Array(count);
  for (let run = 1; run < starts.length; run++) {
    merge(order, starts[run], starts[run], starts[run + 1] ?? count, next, compare);
    [order, next] = [next, order];
  }
  return order;
}
