// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { csvText } from './csvFile';
import { TRANSACTION_EXPORT } from './listColumns';
import { sale } from './testRows';
import { writeListCsv } from './writeList';

const saveDownload = vi.hoisted(() => vi.fn());
vi.mock('./saveDownload', () => ({ saveDownload }));

beforeEach(() => saveDownload.mockReset());

async function savedText(): Promise<string> {
  const [parts] = saveDownload.mock.calls[0];
  const bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
  // Decoding keeps the byte order mark, so it can be compared.
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
}

describe('writeListCsv', () => {
  // The file is encoded in parts of 2,000 lines; the part edges must not show in the text.
  it.each([0, 1, 1999, 2000, 4001])('writes %i rows as one CSV text', async (count) => {
    const rows = Array.from({ length: count }, (_, index) => sale({ id: index - 2, void_reason: index % 2 ? '=1+1' : null }));
    await writeListCsv(TRANSACTION_EXPORT, rows);
    const expected = csvText(
      TRANSACTION_EXPORT.columns.map((column) => column.header),
      rows.map((row) => TRANSACTION_EXPORT.columns.map((column) => column.text(row))),
    );
    expect(await savedText()).toBe(expected);
    const [, type, name] = saveDownload.mock.calls[0];
    expect(type).toBe('text/csv;charset=utf-8;');
    expect(name).toMatch(/^transaksi_\d{4}-\d{2}-\d{2}\.csv$/);
  });
});
