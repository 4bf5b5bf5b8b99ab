// A readable dump of an ESC/POS stream for golden fixtures: one row per command,
// printed line or raster row, the paper view on the left and every byte in hex
// on the right. The brand mark, which has its own fixture, shows as one row.

import { brandMarkRaster } from '@/features/printing/escpos/brandMark';

const VIEW_WIDTH = 52;

function hex(bytes: ArrayLike<number>, start: number, end: number): string {
  const parts: string[] = [];
  for (let i = start; i < end; i++) parts.push(bytes[i].toString(16).padStart(2, '0'));
  return parts.join(' ');
}

function row(view: string, bytes: Uint8Array, start: number, end: number): string {
  const hexText = hex(bytes, start, end);
  return hexText ? `${view.padEnd(VIEW_WIDTH)} ${hexText}`.trimEnd() : view;
}

function isBrandMark(bytes: Uint8Array, at: number): boolean {
  if (at + brandMarkRaster.length > bytes.length) return false;
  for (let i = 0; i < brandMarkRaster.length; i++) if (bytes[at + i] !== brandMarkRaster[i]) return false;
  return true;
}

function dots(bytes: Uint8Array, start: number, count: number): string {
  let out = '';
  for (let i = 0; i < count; i++) {
    for (let bit = 7; bit >= 0; bit--) out += (bytes[start + i] >> bit) & 1 ? '#' : '.';
  }
  return out;
}

const SIMPLE: Record<string, string> = { '27,64': 'ESC @', '27,105': 'ESC i' };
const WITH_ARGUMENT: Record<string, string> = { '27,97': 'ESC a', '27,69': 'ESC E', '27,100': 'ESC d', '29,86': 'GS V' };

export function dumpEscPos(bytes: Uint8Array, options: { expandBrandMark?: boolean } = {}): string {
  const rows: string[] = [];
  let i = 0;
  while (i < bytes.length) {
    const pair = `${bytes[i]},${bytes[i + 1]}`;
    if (SIMPLE[pair]) {
      rows.push(row(SIMPLE[pair], bytes, i, i + 2));
      i += 2;
    } else if (WITH_ARGUMENT[pair] && i + 2 < bytes.length) {
      rows.push(row(`${WITH_ARGUMENT[pair]} ${bytes[i + 2]}`, bytes, i, i + 3));
      i += 3;
    } else if (pair === '29,118' && bytes[i + 2] === 48 && i + 8 <= bytes.length) {
      if (!options.expandBrandMark && isBrandMark(bytes, i)) {
        rows.push(`[brand mark, ${brandMarkRaster.length} bytes]`);
        i += brandMarkRaster.length;
        continue;
      }
      const perRow = bytes[i + 4] + 256 * bytes[i + 5];
      const height = bytes[i + 6] + 256 * bytes[i + 7];
      rows.push(row(`GS v 0 m=${bytes[i + 3]} ${perRow} bytes x ${height} rows`, bytes, i, i + 8));
      i += 8;
      for (let y = 0; y < height && i + perRow <= bytes.length; y++, i += perRow) {
        rows.push(row(`  ${dots(bytes, i, perRow)}`, bytes, i, i + perRow));
      }
    } else if (bytes[i] === 10) {
      rows.push(row('LF', bytes, i, i + 1));
      i += 1;
    } else {
      let end = i;
      while (end < bytes.length && bytes[end] >= 0x20 && bytes[end] <= 0x7e) end++;
      const text = String.fromCharCode(...bytes.subarray(i, end));
      if (bytes[end] === 13 && bytes[end + 1] === 10) {
        rows.push(row(`|${text}|`, bytes, i, end + 2));
        i = end + 2;
      } else if (end > i) {
        rows.push(row(`|${text}| (no CR LF)`, bytes, i, end));
        i = end;
      } else {
        rows.push(row('?? unexpected byte', bytes, i, i + 1));
        i += 1;
      }
    }
  }
  return rows.join('\n') + '\n';
}
