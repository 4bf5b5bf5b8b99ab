import { describe, expect, it } from 'vitest';
import { checkXlsxArchive, XLSX_INVALID_TEXT, XLSX_TOO_LARGE_TEXT } from './checkXlsxArchive';
import { workbookBytes } from './xlsxFixtures';

// Central-directory headers only, each declaring `size` uncompressed bytes and a name of `nameLength`.
function centralHeaders(count: number, size: number, nameLength = 4, trailing = 0): Uint8Array {
  const header = 46 + nameLength;
  const bytes = new Uint8Array(count * header + trailing);
  const view = new DataView(bytes.buffer);
  for (let index = 0; index < count; index += 1) {
    const at = index * header;
    view.setUint32(at, 0x02014b50, true);
    view.setUint32(at + 24, size, true);
    view.setUint16(at + 28, nameLength, true);
  }
  return bytes;
}

describe('checkXlsxArchive', () => {
  it.each([
    ['a real workbook', workbookBytes({ A: [[1, 2]] }), null],
    ['1,000 entries', centralHeaders(1_000, 10), null],
    ['20 MiB declared in all', centralHeaders(2, 10_485_760), null],
    ['1,001 entries', centralHeaders(1_001, 10), XLSX_TOO_LARGE_TEXT],
    ['21 MiB declared', centralHeaders(3, 7_340_032), XLSX_TOO_LARGE_TEXT],
    ['one entry declaring 4 GiB', centralHeaders(1, 0xffffffff), XLSX_TOO_LARGE_TEXT],
    ['no header at all', new TextEncoder().encode('just some text that is long enough to scan through'.repeat(4)), XLSX_INVALID_TEXT],
    ['empty bytes', new Uint8Array(0), XLSX_INVALID_TEXT],
    // A header whose 46 bytes would not fit before the end is not read.
    ['a signature too near the end', centralHeaders(1, 10, 0).subarray(0, 46), XLSX_INVALID_TEXT],
  ])('%s', (_name, bytes, failure) => {
    if (failure) expect(() => checkXlsxArchive(bytes)).toThrow(failure);
    else expect(() => checkXlsxArchive(bytes)).not.toThrow();
  });

  it('skips a header with its name, extra field and comment, so a signature inside them is not counted', () => {
    // One header whose name holds what looks like 1,001 more headers.
    const inner = centralHeaders(1_001, 10);
    const outer = centralHeaders(1, 10, inner.length, 1);
    outer.set(inner, 46);
    expect(() => checkXlsxArchive(outer)).not.toThrow();
  });
});
