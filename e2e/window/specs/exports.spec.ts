// List exports in the real window: the shell saves each file in the download folder, numbered
// when the name is taken, and the page says where it went; workbook and PDF are built there too.
import { existsSync, readFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { parseCsv, pdfPages, readWorkbook } from '../../support/exportFiles';
import { expect, test } from '../support/fixtures';
import type { DesktopApp } from '../support/desktopApp';

const SAVED = String.raw`document.body.innerText.match(/File disimpan di (\/[^\n]+)/)?.[1]`;

let lastSaved = '';

// Each export's file has a place of its own, so the notice changes from the one before.
async function exportAs(app: DesktopApp, label: string): Promise<string> {
  await app.click('Export');
  await (await app.find(`//*[@role='menuitem'][normalize-space(.)=${JSON.stringify(label)}]`)).click();
  const path = await app.until<string>(
    `(${SAVED}) !== ${JSON.stringify(lastSaved)} && (${SAVED})`,
    `the saved place of "${label}"`,
    60_000,
  );
  lastSaved = path;
  await expect.poll(() => existsSync(path), { timeout: 10_000 }).toBe(true);
  return path;
}

test('exports land in the download folder, numbered instead of overwritten, and the page names the place', async ({
  signedInApp: app,
  desktop,
}) => {
  await app.open('/produk');
  await app.waitForText('Kopi Susu');

  const first = await exportAs(app, 'Export to CSV');
  expect([join(desktop.home, 'downloads'), join(desktop.home, 'home', 'Downloads')]).toContain(dirname(first));
  expect(basename(first)).toMatch(/^produk_\d{4}-\d{2}-\d{2}\.csv$/);
  const text = readFileSync(first, 'utf8');
  expect(text.startsWith('\uFEFFNama Produk,Deskripsi,Stok,Harga,COGS,Jumlah Bundle,Harga Bundle\n')).toBe(true);
  expect(
    parseCsv(text.slice(1))
      .slice(1)
      .map((cells) => cells[0]),
  ).toEqual(['Kopi Susu', 'Teh Manis']);

  const second = await exportAs(app, 'Export to CSV');
  expect(second).toBe(first.replace(/\.csv$/, ' (2).csv'));
  expect(readFileSync(second, 'utf8')).toBe(text);

  const book = readWorkbook(readFileSync(await exportAs(app, 'Export to XLSX')));
  expect(book.records.map((record) => [record['Nama Produk'], record.Harga])).toEqual([
    ['Kopi Susu', 5000],
    ['Teh Manis', 3000],
  ]);

  const pages = pdfPages(readFileSync(await exportAs(app, 'Export to PDF')));
  expect(pages).toHaveLength(1);
  expect(pages[0]).toContain('Laporan Produk');
  expect(pages[0]).toMatch(/Teh Manis\s+-\s+20\s+Rp 3\.000/);
});
