// Reads which characters a TrueType font draws, from its cmap table: the Unicode subtables of format 4
// (the basic plane) and 12 (every plane), so emoji beyond the basic plane are found too.

/** A font file as jsPDF's file store takes it: one character per byte. */
export type FontBinary = string;

/** Code point to glyph id, for every character the font has a glyph for. */
export type GlyphMap = ReadonlyMap<number, number>;

export const FONT_UNREADABLE_TEXT = 'File huruf PDF tidak dapat dibaca.';

function reader(data: FontBinary) {
  const byte = (at: number) => {
    if (at >= data.length) throw new Error(FONT_UNREADABLE_TEXT);
    return data.charCodeAt(at) & 0xff;
  };
  const u16 = (at: number) => (byte(at) << 8) | byte(at + 1);
  const u32 = (at: number) => u16(at) * 0x10000 + u16(at + 2);
  return { u16, u32, tag: (at: number) => String.fromCharCode(byte(at), byte(at + 1), byte(at + 2), byte(at + 3)) };
}

// Preferred subtables first: full Unicode (format 12) before the basic plane (format 4).
const SUBTABLE_RANK: Record<string, number> = { '3/10/12': 0, '0/4/12': 1, '0/6/12': 2, '3/1/4': 3, '0/3/4': 4, '0/0/4': 5 };

export function glyphMap(data: FontBinary): GlyphMap {
  const { u16, u32, tag } = reader(data);
  let cmap = -1;
  for (let index = 0, count = u16(4); index < count; index++) {
    const record = 12 + index * 16;
    if (tag(record) === 'cmap') cmap = u32(record + 8);
  }
  if (cmap < 0) throw new Error(FONT_UNREADABLE_TEXT);
  let best: { rank: number; offset: number } | null = null;
  for (let index = 0, count = u16(cmap + 2); index < count; index++) {
    const record = cmap + 4 + index * 8;
    const offset = cmap + u32(record + 4);
    const rank = SUBTABLE_RANK[`${u16(record)}/${u16(record + 2)}/${u16(offset)}`];
    if (rank !== undefined && (!best || rank < best.rank)) best = { rank, offset };
  }
  if (!best) throw new Error(FONT_UNREADABLE_TEXT);
  return u16(best.offset) === 12 ? format12(u32, best.offset) : format4(u16, best.offset);
}

function format12(u32: (at: number) => number, offset: number): GlyphMap {
  const map = new Map<number, number>();
  for (let index = 0, count = u32(offset + 12); index < count; index++) {
    const group = offset + 16 + index * 12;
    const start = u32(group);
    const end = u32(group + 4);
    const glyph = u32(group + 8);
    for (let code = start; code <= end; code++) if (glyph + code - start !== 0) map.set(code, glyph + code - start);
  }
  return map;
}

function format4(u16: (at: number) => number, offset: number): GlyphMap {
  const map = new Map<number, number>();
  const segments = u16(offset + 6) / 2;
  const ends = offset + 14;
  const starts = ends + segments * 2 + 2;
  const deltas = starts + segments * 2;
  const rangeOffsets = deltas + segments * 2;
  for (let segment = 0; segment < segments; segment++) {
    const start = u16(starts + segment * 2);
    const end = u16(ends + segment * 2);
    const delta = u16(deltas + segment * 2);
    const rangeOffset = u16(rangeOffsets + segment * 2);
    for (let code = start; code <= end && code !== 0xffff; code++) {
      let glyph: number;
      if (rangeOffset === 0) glyph = (code + delta) & 0xffff;
      else {
        const raw = u16(rangeOffsets + segment * 2 + rangeOffset + (code - start) * 2);
        glyph = raw === 0 ? 0 : (raw + delta) & 0xffff;
      }
      if (glyph !== 0) map.set(code, glyph);
    }
  }
  return map;
}

/** The code points of a map as sorted [first, last] ranges: the compact form the build ships. */
export function codePointRanges(map: GlyphMap): [number, number][] {
  const codes = [...map.keys()].sort((a, b) => a - b);
  const ranges: [number, number][] = [];
  for (const code of codes) {
    const last = ranges[ranges.length - 1];
    if (last && last[1] === code - 1) last[1] = code;
    else ranges.push([code, code]);
  }
  return ranges;
}

export function inRanges(ranges: readonly (readonly [number, number])[], code: number): boolean {
  let low = 0;
  let high = ranges.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (code < ranges[middle][0]) high = middle - 1;
    else if (code > ranges[middle][1]) low = middle + 1;
    else return true;
  }
  return false;
}
