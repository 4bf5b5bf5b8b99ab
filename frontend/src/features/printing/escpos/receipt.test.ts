import './testSupport/pinTimeZone';
import { describe, expect, it } from 'vitest';
import { brandMarkRaster } from './brandMark';
import { brandFooterEscPos, buildReceiptEscPos, buildTestPrintEscPos, feedAndCutEscPos } from './receipt';
import type { ReceiptSettings } from './receiptSettings';
import { dumpEscPos } from './testSupport/escPosDump';
import type { LogoRaster, ReceiptTransaction } from './types';

const sale: ReceiptTransaction = {
  id: 123,
  created_at: '2026-10-19T03:30:00.000Z',
  payment_method: 'cash',
  total_amount: 35000,
  items: [
    { product_name: 'Produk contoh A', quantity: 2, price: 10000 },
    { product_name: 'Produk contoh B', quantity: 1, price: 15000 },
  ],
};

const shopDesign = {
  paperWidth: 58 as const,
  showLogo: true,
  logoDataUrl: null,
  address: 'Jl. Merdeka No. 17, Kelurahan Sukamaju, Kota Bandung\nJawa Barat',
  contact: 'WA 0812-3456-7890',
  footer: 'Terima kasih sudah berbelanja.\nBarang yang dibeli tidak dapat ditukar.',
};

const standardCut: ReceiptSettings = { feedLines: 3, cutMode: 'standard' };

// 12 x 3 dots: a frame row, a checker row and a row with the left half black.
const smallLogo: LogoRaster = { width: 12, height: 3, data: Uint8Array.of(0xff, 0xf0, 0xaa, 0xa0, 0xfc, 0x00) };

const fixture = (name: string) => `./__fixtures__/${name}.txt`;
const text = (bytes: Uint8Array) => String.fromCharCode(...bytes);

describe('the receipt number', () => {
  // A device sale not yet synchronised has a negative id: the paper names it as the screen does.
  it.each([
    ['a server sale', 123, 'No.                         #123'],
    ['a device sale', -1, 'No.                     Lokal #1'],
    ['another device sale', -27, 'No.                    Lokal #27'],
  ])('%s', (_, id, line) => {
    const printed = text(buildReceiptEscPos({ ...sale, id }, 'Toko Maju', undefined, { ...shopDesign, paperWidth: 58 }));
    expect(printed).toContain(`${line}\r\n`);
    expect(printed).not.toContain('#-');
  });
});

describe('receipt golden streams', () => {
  it('58 mm with address, contact and a two-line footer', async () => {
    const bytes = buildReceiptEscPos(sale, '  Toko   Maju Jaya ', standardCut, shopDesign);
    await expect(dumpEscPos(bytes)).toMatchFileSnapshot(fixture('receipt-58mm'));
  });

  it('80 mm with address, contact and footer, feed 6, legacy cut', async () => {
    const bytes = buildReceiptEscPos(
      { ...sale, payment_method: 'transfer_bank' },
      'Toko Maju Jaya',
      { feedLines: 6, cutMode: 'legacy' },
      { ...shopDesign, paperWidth: 80 },
    );
    await expect(dumpEscPos(bytes)).toMatchFileSnapshot(fixture('receipt-80mm'));
  });

  it('with a logo raster, no design passed at all and default settings', async () => {
    const withLogo = buildReceiptEscPos(sale, 'Toko Maju', undefined, { ...shopDesign, address: '', contact: '' }, smallLogo);
    await expect(dumpEscPos(withLogo)).toMatchFileSnapshot(fixture('receipt-logo'));
    const noDesign = buildReceiptEscPos(sale, 'Toko Maju', undefined, undefined, smallLogo);
    await expect(dumpEscPos(noDesign)).toMatchFileSnapshot(fixture('receipt-no-design'));
  });

  it('folds Indonesian accents, emoji and other scripts to ASCII', async () => {
    const bytes = buildReceiptEscPos(
      {
        ...sale,
        payment_method: 'qris',
        total_amount: 47500,
        items: [
          { product_name: 'Kopi Susu Gula Aren ☕ Spésial', quantity: 1, price: 22500 },
          { product_name: 'Roti Bakar Cokelat–Keju 🍞🧀', quantity: 1, price: 25000 },
          { product_name: '東京', quantity: 1, price: 0 },
        ],
      },
      'Warung Bu Séné 🌶️',
      { feedLines: 0, cutMode: 'none' },
      { ...shopDesign, address: 'Jl. Raya Cimahi, RT 05/RW 02', contact: '', footer: 'Matur nuwun 🙏' },
    );
    await expect(dumpEscPos(bytes)).toMatchFileSnapshot(fixture('receipt-non-ascii'));
  });

  it('keeps a long item line whole instead of cutting its unit price', async () => {
    const bytes = buildReceiptEscPos(
      {
        ...sale,
        total_amount: 150_000_000,
        items: [{ product_name: 'Mesin Espresso Dua Grup Komersial Stainless', quantity: 120, price: 1_250_000 }],
      },
      'Toko Maju',
      { feedLines: 0, cutMode: 'none' },
      { ...shopDesign, address: '', contact: '', footer: '' },
    );
    await expect(dumpEscPos(bytes)).toMatchFileSnapshot(fixture('receipt-long-item'));
    expect(text(bytes)).toContain('120 x Rp 1.250.000\r\n');
    expect(text(bytes)).toContain(`${'Rp 150.000.000'.padStart(32)}\r\n`);
  });

  it('test print with each cut mode at feed 0 and feed 6', async () => {
    const sections = [0, 6].flatMap((feedLines) =>
      (['none', 'standard', 'legacy'] as const).map(
        (cutMode) => `== feed ${feedLines}, cut ${cutMode}\n${dumpEscPos(buildTestPrintEscPos('Toko Maju', { feedLines, cutMode }))}`,
      ),
    );
    await expect(sections.join('\n')).toMatchFileSnapshot(fixture('test-print'));
  });

  it('brand mark picture', async () => {
    await expect(dumpEscPos(brandMarkRaster, { expandBrandMark: true })).toMatchFileSnapshot(fixture('brand-mark'));
  });
});

describe('brand block and feed and cut', () => {
  it('brandMarkRaster is one complete 96 x 24 raster command', () => {
    expect(brandMarkRaster.length).toBe(297);
    expect([...brandMarkRaster.subarray(0, 8)]).toEqual([29, 118, 48, 0, 12, 0, 24, 0]);
    expect(brandMarkRaster[296]).toBe(10);
  });

  it('brand block is blank lines, the mark and the tagline', () => {
    const tagline = [...'Aplikasi kasir terpercaya\r\n'].map((c) => c.charCodeAt(0));
    expect([...brandFooterEscPos()]).toEqual([13, 10, 13, 10, ...brandMarkRaster, 13, 10, ...tagline]);
    expect(brandFooterEscPos(48)).toEqual(brandFooterEscPos(32));
  });

  it.each([
    [undefined, [27, 100, 2]],
    [{ feedLines: 0, cutMode: 'none' }, []],
    [{ feedLines: 6, cutMode: 'legacy' }, [27, 100, 6, 27, 105]],
    [{ feedLines: 1, cutMode: 'standard' }, [27, 100, 1, 29, 86, 0]],
    [{ feedLines: 7, cutMode: 'guillotine' }, [27, 100, 2]],
  ])('feedAndCutEscPos(%o)', (settings, expected) => {
    expect([...feedAndCutEscPos(settings as Partial<ReceiptSettings>)]).toEqual(expected);
  });
});

describe('receipt rules', () => {
  it('refuses a store name of spaces only, and nothing is built', () => {
    expect(() => buildReceiptEscPos(sale, '   ', undefined, shopDesign)).toThrow('Pilih toko sebelum mencetak struk.');
    expect(() => buildTestPrintEscPos(undefined, undefined)).toThrow('Pilih toko sebelum mencetak struk.');
  });

  it('prints no raster when the design shows a logo but none was passed, or hides it', () => {
    const withoutRaster = buildReceiptEscPos(sale, 'Toko', undefined, shopDesign);
    const hidden = buildReceiptEscPos(sale, 'Toko', undefined, { ...shopDesign, showLogo: false }, smallLogo);
    for (const bytes of [withoutRaster, hidden]) expect([...bytes.subarray(0, 7)]).toEqual([27, 64, 27, 97, 1, 27, 69]);
  });

  it.each([
    ['width 257', { width: 257, height: 1, data: new Uint8Array(33) }],
    ['height 161', { width: 8, height: 161, data: new Uint8Array(161) }],
    ['width 0', { width: 0, height: 1, data: new Uint8Array(0) }],
    ['fractional width', { width: 7.5, height: 1, data: new Uint8Array(1) }],
    ['short data', { width: 9, height: 2, data: new Uint8Array(3) }],
  ])('refuses a logo raster of %s', (_, logo) => {
    expect(() => buildReceiptEscPos(sale, 'Toko', undefined, shopDesign, logo)).toThrow('Logo struk tidak valid.');
  });

  it.each([
    [250, 1, [32, 0, 1, 0]],
    [256, 160, [32, 0, 160, 0]],
    [1, 1, [1, 0, 1, 0]],
  ])('a %i x %i logo is sent with its row bytes and rows', (width, height, sizes) => {
    const data = new Uint8Array(Math.ceil(width / 8) * height).fill(0x55);
    const bytes = buildReceiptEscPos(sale, 'Toko', undefined, shopDesign, { width, height, data });
    expect([...bytes.subarray(5, 13)]).toEqual([29, 118, 48, 0, ...sizes]);
    expect(bytes[13 + data.length]).toBe(10);
  });

  it('leaves out the payment line without a payment method and prints bad amounts as 0', () => {
    const bytes = buildReceiptEscPos(
      { ...sale, payment_method: null, total_amount: Number.NaN, items: [{ product_name: '', quantity: 2, price: Number.NaN }] },
      'Toko',
      undefined,
      shopDesign,
    );
    const receipt = text(bytes);
    expect(receipt).not.toContain('Bayar');
    expect(receipt).toContain('\r\nProduk\r\n2 x Rp 0                    Rp 0\r\n');
    expect(receipt).toContain('TOTAL                       Rp 0\r\n');
  });

  // Records as the API or the device store may hold them, beyond what the types promise.
  const row = (left: string, right: string) => `${left}${' '.repeat(32 - left.length - right.length)}${right}\r\n`;
  it.each([
    ['a missing quantity prints as 0', { product_name: 'Teh', price: 4000 }, `\r\nTeh\r\n${row('0 x Rp 4.000', 'Rp 0')}`],
    ['a quantity that is no number prints as 0', { product_name: 'Teh', quantity: 'dua', price: 4000 }, row('0 x Rp 4.000', 'Rp 0')],
    [
      'a name that is a number prints as text',
      { product_name: 1234, quantity: 2, price: 500 },
      `\r\n1234\r\n${row('2 x Rp 500', 'Rp 1.000')}`,
    ],
    ['a name that is a record prints as a missing name', { product_name: { id: 1 }, quantity: 1, price: 500 }, '\r\nProduk\r\n'],
  ])('%s', (_, item, expected) => {
    const receipt = text(buildReceiptEscPos({ ...sale, items: [item as never] }, 'Toko', undefined, shopDesign));
    expect(receipt).toContain(expected);
    expect(receipt).not.toMatch(/undefined|NaN|object/);
  });

  it.each([
    [7, row('Bayar', '7')],
    [true, row('Bayar', 'true')],
    [{ kind: 'cash' }, null],
  ])('a payment method %o is printed as text, or left out', (paymentMethod, expected) => {
    const receipt = text(buildReceiptEscPos({ ...sale, payment_method: paymentMethod as never }, 'Toko', undefined, shopDesign));
    if (expected) expect(receipt).toContain(expected);
    else expect(receipt).not.toContain('Bayar');
  });

  it.each([
    ['a null item', { ...sale, items: [sale.items![0], null] }],
    ['an item that is a number', { ...sale, items: [3] }],
    ['items that are no list', { ...sale, items: { 0: sale.items![0] } }],
    ['no transaction at all', null],
  ])('refuses %s with the transaction text, not a TypeError', (_, transaction) => {
    expect(() => buildReceiptEscPos(transaction as never, 'Toko', undefined, shopDesign)).toThrow(new Error('Data transaksi tidak valid.'));
  });

  it('shows an invalid sale date as "-" and prints a sale without items', () => {
    const receipt = text(buildReceiptEscPos({ ...sale, created_at: 'kemarin', items: undefined }, 'Toko', undefined, shopDesign));
    expect(receipt).toContain('Tanggal                        -\r\n');
    expect(receipt).toContain(`${'-'.repeat(32)}\r\n${'-'.repeat(32)}\r\n`);
  });

  it('cannot be steered by control characters inside texts', () => {
    const bytes = buildReceiptEscPos(
      { ...sale, payment_method: 'cash\u001bi', items: [{ product_name: 'A\u001bi\u001dV\u0000B', quantity: 1, price: 1 }] },
      'Toko\u001b@',
      { feedLines: 0, cutMode: 'none' },
      { ...shopDesign, address: '', contact: '', footer: 'x\u001dV' },
    );
    const receipt = text(bytes);
    expect(receipt).toContain('\r\nA i V B\r\n');
    // Every ESC and GS in the stream belongs to a layout command.
    const commands = dumpEscPos(bytes)
      .split('\n')
      .filter((line) => /^(ESC|GS)/.test(line) || line.startsWith('?'))
      .map((line) => line.slice(0, 12).trim());
    expect(commands).toEqual(['ESC @', 'ESC a 1', 'ESC E 1', 'ESC E 0', 'ESC a 0', 'ESC E 1', 'ESC E 0', 'ESC a 1']);
  });

  it('prints an empty footer as two empty lines before the brand block', () => {
    const bytes = buildReceiptEscPos(sale, 'Toko', { feedLines: 0, cutMode: 'none' }, { ...shopDesign, footer: '' });
    const tail = [27, 97, 1, 13, 10, 13, 10, ...brandFooterEscPos(32)];
    expect([...bytes.subarray(bytes.length - tail.length)]).toEqual(tail);
  });
});
