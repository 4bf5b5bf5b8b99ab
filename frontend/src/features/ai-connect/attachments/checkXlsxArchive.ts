// The archive-bomb guard run before a spreadsheet is parsed: the declared uncompressed sizes and the number
// of entries of the ZIP's central directory stay within bounds.
export const MAX_XLSX_UNCOMPRESSED_BYTES = 20_971_520;
export const MAX_XLSX_ENTRIES = 1_000;
export const XLSX_TOO_LARGE_TEXT = 'Ukuran isi XLSX terlalu besar. Gunakan file yang lebih kecil.';
export const XLSX_INVALID_TEXT = 'File XLSX tidak valid.';

const CENTRAL_HEADER_SIGNATURE = 0x02014b50;
const CENTRAL_HEADER_BYTES = 46;

export function checkXlsxArchive(bytes: Uint8Array): void {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let total = 0;
  let entries = 0;
  let offset = 0;
  while (offset + CENTRAL_HEADER_BYTES < bytes.length) {
    if (view.getUint32(offset, true) !== CENTRAL_HEADER_SIGNATURE) {
      offset += 1;
      continue;
    }
    total += view.getUint32(offset + 24, true);
    entries += 1;
    if (total > MAX_XLSX_UNCOMPRESSED_BYTES || entries > MAX_XLSX_ENTRIES) throw new Error(XLSX_TOO_LARGE_TEXT);
    offset += CENTRAL_HEADER_BYTES + view.getUint16(offset + 28, true) + view.getUint16(offset + 30, true) + view.getUint16(offset + 32, true);
  }
  if (entries === 0) throw new Error(XLSX_INVALID_TEXT);
}
