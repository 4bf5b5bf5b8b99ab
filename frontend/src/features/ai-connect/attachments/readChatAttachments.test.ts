import { describe, expect, it } from 'vitest';
import { BAD_TEXT_FILE_TEXT, readChatAttachments, TOO_MANY_FILES_TEXT, UNKNOWN_TYPE_TEXT, attachmentsBytes } from './readChatAttachments';
import { workbookBytes } from './xlsxFixtures';

const file = (name: string, content: string | Uint8Array<ArrayBuffer> = 'a,b') => new File([content], name);
const megabytes = (count: number) => new Uint8Array(new ArrayBuffer(count * 1_048_576));
const asText = async (bytes: Uint8Array) => `sheet of ${bytes.length} bytes`;

describe('readChatAttachments', () => {
  it.each([
    ['a CSV as text', [file('jualan.csv', 'Produk,Jumlah\nKopi,3')], [{ name: 'jualan.csv', mime_type: 'text/plain', data: 'Produk,Jumlah\nKopi,3' }]],
    ['a text file of exactly 20,000 characters', [file('a.txt', 'x'.repeat(20_000))], [{ name: 'a.txt', mime_type: 'text/plain', data: 'x'.repeat(20_000) }]],
    ['a PNG as Base64, whatever the case of its extension', [file('Foto.PNG', new Uint8Array([1, 2, 3]))], [{ name: 'Foto.PNG', mime_type: 'image/png', data: 'AQID' }]],
    ['a JPEG under .jpeg', [file('a.jpeg', new Uint8Array([0]))], [{ name: 'a.jpeg', mime_type: 'image/jpeg', data: 'AA==' }]],
    ['a WebP and a PDF', [file('a.webp', 'w'), file('b.pdf', 'p')], [{ name: 'a.webp', mime_type: 'image/webp', data: 'dw==' }, { name: 'b.pdf', mime_type: 'application/pdf', data: 'cA==' }]],
    ['a spreadsheet through the reader', [file('s.xlsx', new Uint8Array(10))], [{ name: 's.xlsx', mime_type: 'text/plain', data: 'sheet of 10 bytes' }]],
    ['no files', [], []],
  ])('reads %s', async (_name, files, expected) => {
    await expect(readChatAttachments(files, asText)).resolves.toEqual(expected);
  });

  it.each([
    ['four files', [file('1.txt'), file('2.txt'), file('3.txt'), file('4.txt')], TOO_MANY_FILES_TEXT],
    ['two files of 3 MB each', [file('a.pdf', megabytes(3)), file('b.pdf', megabytes(3))], TOO_MANY_FILES_TEXT],
    ['a text file of 20,001 characters', [file('a.txt', 'x'.repeat(20_001))], BAD_TEXT_FILE_TEXT],
    ['an empty text file', [file('a.csv', '')], BAD_TEXT_FILE_TEXT],
    ['a text file of white space', [file('a.txt', ' \n\t ')], BAD_TEXT_FILE_TEXT],
    ['a text file holding NUL', [file('a.txt', 'ab\0c')], BAD_TEXT_FILE_TEXT],
    ['an unknown type', [file('a.docx', 'x')], UNKNOWN_TYPE_TEXT],
    ['a name without a dot', [file('README', 'x')], UNKNOWN_TYPE_TEXT],
  ])('refuses %s', async (_name, files, text) => {
    await expect(readChatAttachments(files, asText)).rejects.toThrow(text);
  });

  it('takes the type from the whole name, while the shown name is cut to 160 characters', async () => {
    const long = `${'laporan-bulanan-'.repeat(12)}.pdf`;
    expect(long.length).toBeGreaterThan(160);
    const [attachment] = await readChatAttachments([file(long, 'p')], asText);
    expect(attachment).toEqual({ name: long.slice(0, 160), mime_type: 'application/pdf', data: 'cA==' });
  });

  it('reads a real spreadsheet through the reader loaded into the page where no worker runs', async () => {
    const [attachment] = await readChatAttachments([file('stok.xlsx', workbookBytes({ Stok: [['Kopi', 4]] }))]);
    expect(attachment).toEqual({ name: 'stok.xlsx', mime_type: 'text/plain', data: 'Lembar: Stok\nKopi,4' });
  });

  it('counts a text by its UTF-8 bytes and Base64 by the bytes it stands for', () => {
    expect(
      attachmentsBytes([
        { name: 'a', mime_type: 'text/plain', data: 'é✓' },
        { name: 'b', mime_type: 'image/png', data: 'AQID' },
        { name: 'c', mime_type: 'image/png', data: 'AA==' },
      ]),
    ).toBe(5 + 3 + 3);
  });
});
