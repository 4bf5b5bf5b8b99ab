// @vitest-environment jsdom
import '@/features/printing/escpos/testSupport/pinTimeZone';
import { describe, expect, it } from 'vitest';
import { formatPrintMoney, formatReceiptDate, type ReceiptDesign, type ReceiptTransaction } from '@/features/printing/escpos';
import { STORE_NAME_REQUIRED } from '@/features/printing/escpos/printerText';
import { REPORT_DATA_INVALID } from '@/features/printing/escpos/salesReport';
import { sampleReport } from '@/features/printing/escpos/testSupport/sampleReport';
import { brandMarkPngDataUrl } from './brandMarkPng';
import { escapePrintHtml, escapeReportHtml } from './escapeHtml';
import { receiptHtmlDocument, receiptMarkup } from './receiptHtml';
import { reportHtmlDocument, reportMarkup } from './reportHtml';

const SALE: ReceiptTransaction = {
  id: 123,
  created_at: '2026-10-19T03:30:00.000Z',
  payment_method: 'transfer_bank',
  total_amount: 35000,
  items: [
    { product_name: 'Kopi Susu Gula Aren', quantity: 2, price: 10000 },
    { product_name: '', quantity: 1, price: 15000 },
  ],
};
const LOGO = 'data:image/png;base64,iVBORw0KGgo=';
const HOSTILE = `<img src=x onerror="alert('x')">&`;

// Report values are cleaned text: the formatter's non-breaking space becomes a plain one.
const reportMoney = (amount: number) => formatPrintMoney(amount).replace(/\s/g, ' ');
const parse = (html: string) => new DOMParser().parseFromString(html, 'text/html');
const fragment = (markup: string) => parse(`<body>${markup}</body>`).body;
const texts = (root: ParentNode, selector: string) => Array.from(root.querySelectorAll(selector), (node) => node.textContent);

describe('escaping', () => {
  it.each([
    ['markup and quotes', `<b class="x">Tom & Jerry's</b>`, '&lt;b class=&quot;x&quot;&gt;Tom &amp; Jerry&#039;s&lt;/b&gt;'],
    ['an entity already escaped', '&amp;', '&amp;amp;'],
    ['absent', undefined, ''],
    ['a number', 42, '42'],
  ])('escapePrintHtml: %s', (_name, value, expected) => {
    expect(escapePrintHtml(value)).toBe(expected);
  });

  it('escapeReportHtml cleans controls and bidirectional overrides first', () => {
    expect(escapeReportHtml('Toko\u202e <Maju>\u0007\n  "A"')).toBe('Toko &lt;Maju&gt; &quot;A&quot;');
  });

  it('names a device sale as the screen does, in the title and the number row', () => {
    const document = parse(receiptHtmlDocument({ ...SALE, id: -4 }, 'Toko Maju', {}));
    expect(document.title).toBe('Toko Maju - Struk Lokal #4');
    expect(document.body.textContent).toContain('Lokal #4');
    expect(document.body.textContent).not.toContain('#-4');
  });

  it('keeps every value of the receipt as text: name, address, contact, footer, label and title', () => {
    const document = parse(
      receiptHtmlDocument({ ...SALE, payment_method: `cash<script>` }, `Toko ${HOSTILE}`, {
        address: `Jl. ${HOSTILE}\nBaris dua`,
        contact: `"WA" ${HOSTILE}`,
        footer: `Sampai ${HOSTILE}`,
      }),
    );
    // The hostile input added no element and no attribute anywhere.
    expect(document.querySelectorAll('script, [onerror]')).toHaveLength(0);
    expect(document.querySelectorAll('img')).toHaveLength(1);
    expect(document.title).toBe(`Toko ${HOSTILE} - Struk #123`);
    expect(document.querySelector('.lumaro-receipt__store')!.textContent).toBe(`Toko ${HOSTILE}`);
    expect(texts(document, '.lumaro-receipt__details')).toEqual([`Jl. ${HOSTILE}\nBaris dua`, `"WA" ${HOSTILE}`]);
    expect(document.querySelector('.lumaro-receipt__footer')!.firstChild!.textContent).toBe(`Sampai ${HOSTILE}`);
    expect(texts(document, '.lumaro-receipt__meta .lumaro-receipt__row span:last-child')).toContain('cash<script>');
  });

  it('keeps the report values as text in the title, headings, label and rows', () => {
    const report = sampleReport({ store_name: `Toko ${HOSTILE}`, period: { ...sampleReport().period, label: `Minggu <i>'1'</i>` } });
    const document = parse(reportHtmlDocument(report, 'a4'));
    expect(document.querySelectorAll('i, [onerror], img')).toHaveLength(0);
    expect(document.title).toBe(`Laporan Mingguan - Toko ${HOSTILE}`);
    expect(document.querySelector('h1')!.textContent).toBe(`Toko ${HOSTILE}`);
    expect(document.querySelector('header p')!.textContent).toBe(`Minggu <i>'1'</i>`);
  });
});

describe('receipt document', () => {
  it('lays out the receipt: header, meta rows, items, total and the brand', () => {
    const body = fragment(receiptMarkup(SALE, '  Toko   Maju ', { footer: 'Terima kasih\nDatang lagi' }));
    const article = body.querySelector('article.lumaro-receipt')!;
    expect(article.getAttribute('aria-label')).toBe('Struk transaksi 123');
    expect(body.querySelector('.lumaro-receipt__store')!.textContent).toBe('Toko Maju');
    expect(body.querySelector('.lumaro-receipt__title')!.textContent).toBe('Struk transaksi');
    expect(texts(body, '.lumaro-receipt__meta .lumaro-receipt__row span')).toEqual([
      'No. transaksi',
      '#123',
      'Tanggal',
      formatReceiptDate(SALE.created_at),
      'Pembayaran',
      'transfer bank',
    ]);
    expect(texts(body, '.lumaro-receipt__items th')).toEqual(['Barang', 'Qty', 'Total']);
    const rows = Array.from(body.querySelectorAll('.lumaro-receipt__items tbody tr'), (row) => texts(row, 'td'));
    expect(rows).toEqual([
      [`Kopi Susu Gula Aren2 × ${formatPrintMoney(10000)}`, '2', formatPrintMoney(20000)],
      [`Produk1 × ${formatPrintMoney(15000)}`, '1', formatPrintMoney(15000)],
    ]);
    expect(texts(body, '.lumaro-receipt__total span')).toEqual(['Total', formatPrintMoney(35000)]);
    // The formatter's own (non-breaking) space stays in HTML amounts.
    expect(formatPrintMoney(35000)).toContain('\u00a0');
    expect(body.querySelector('.lumaro-receipt__footer')!.firstChild!.textContent).toBe('Terima kasih\nDatang lagi');
    const mark = body.querySelector<HTMLImageElement>('.lumaro-receipt__brand-logo')!;
    expect([mark.getAttribute('src'), mark.getAttribute('alt')]).toEqual([brandMarkPngDataUrl, '']);
    expect(body.querySelector('.lumaro-receipt__brand-name strong')!.textContent).toBe('Lumaro');
    expect(body.querySelector('.lumaro-receipt__brand-tagline')!.textContent).toBe('Aplikasi kasir terpercaya');
  });

  it('shows one row over three columns without items, and no payment row without a method', () => {
    const body = fragment(receiptMarkup({ ...SALE, items: [], payment_method: null }, 'Toko', null));
    const cells = body.querySelectorAll('.lumaro-receipt__items tbody td');
    expect([cells.length, cells[0].getAttribute('colspan'), cells[0].textContent]).toEqual([1, '3', 'Tidak ada detail barang.']);
    expect(texts(body, '.lumaro-receipt__meta .lumaro-receipt__row span:first-child')).toEqual(['No. transaksi', 'Tanggal']);
  });

  it('prints nothing for fields that are absent: no "undefined", "NaN" or "null", and no failure', () => {
    const bare = { id: 5 } as ReceiptTransaction;
    const sparse = { id: 6, items: [{}, null, { product_name: 'Teh', quantity: 2 }, { price: 3000 }] } as unknown as ReceiptTransaction;
    for (const sale of [bare, sparse]) {
      for (const design of [undefined, null, {}]) {
        const document = receiptHtmlDocument(sale, 'Toko', design);
        expect(document).not.toMatch(/undefined|NaN|null|\[object/);
        const body = parse(document).body;
        expect(texts(body, '.lumaro-receipt__meta .lumaro-receipt__row span:last-child')).toEqual([`#${sale.id}`, '-']);
      }
    }
    const rows = parse(receiptHtmlDocument(sparse, 'Toko')).querySelectorAll('.lumaro-receipt__items tbody tr');
    expect(Array.from(rows, (row) => texts(row, 'td'))).toEqual([
      ['Produk', '', ''],
      ['Teh', '2', ''],
      [`Produk${formatPrintMoney(3000)}`, '', ''],
    ]);
  });

  it.each([
    ['80 mm with a logo', { paperWidth: 80, logoDataUrl: LOGO }, '72mm', '80mm auto', 1],
    ['58 mm with a logo', { paperWidth: 58, logoDataUrl: LOGO }, '48mm', '58mm auto', 1],
    ['a logo switched off', { logoDataUrl: LOGO, showLogo: false }, '48mm', '58mm auto', 0],
    ['no logo', {}, '48mm', '58mm auto', 0],
    ['a logo that is not a PNG data URL', { logoDataUrl: 'javascript:alert(1)' }, '48mm', '58mm auto', 0],
  ])('%s', (_name, design, column, page, logos) => {
    const document = parse(receiptHtmlDocument(SALE, 'Toko', design as Partial<ReceiptDesign>));
    expect((document.querySelector('article') as HTMLElement).style.width).toBe(column);
    expect(document.querySelector('style')!.textContent).toContain(`@page { size: ${page}; margin: 0; }`);
    expect(document.querySelectorAll('.lumaro-receipt__logo')).toHaveLength(logos);
    if (logos) expect(document.querySelector('.lumaro-receipt__logo')!.getAttribute('alt')).toBe('Logo toko');
    expect(document.querySelectorAll('.lumaro-receipt__brand-logo')).toHaveLength(1);
  });

  it('is an Indonesian UTF-8 document with the viewport, and needs a store name', () => {
    const html = receiptHtmlDocument(SALE, 'Toko', null);
    expect(html.startsWith('<!DOCTYPE html><html lang="id"><head><meta charset="UTF-8">')).toBe(true);
    expect(parse(html).querySelector('meta[name=viewport]')!.getAttribute('content')).toBe('width=device-width, initial-scale=1');
    expect(() => receiptHtmlDocument(SALE, '   ', null)).toThrow(STORE_NAME_REQUIRED);
  });
});

describe('report document', () => {
  it('on A4: the daily table with the computed net profit, Arial and the A4 page', () => {
    const document = parse(reportHtmlDocument(sampleReport()));
    expect(document.querySelector('style')!.textContent).toMatch(/@page \{ size: A4; margin: 0; \}/);
    expect(document.querySelector('style')!.textContent).toMatch(/\.lumaro-report \{ width: 100%;[^}]*font-family: Arial, sans-serif;/);
    expect(texts(document, 'h2')).toEqual(['Laporan Mingguan', 'Rincian harian']);
    expect(texts(document, '.lumaro-report__summary .lumaro-report__row span:first-child')).toEqual([
      'Transaksi',
      'Barang terjual',
      'Pendapatan',
      'Laba kotor',
      'Pengeluaran',
      'Laba bersih',
    ]);
    expect(document.querySelector('.lumaro-report__summary')!.getAttribute('aria-label')).toBe('Ringkasan');
    const table = document.querySelector('table')!;
    expect(table.getAttribute('aria-label')).toBe('Rincian harian');
    expect(texts(table, 'th')).toEqual(['Tanggal', 'Transaksi', 'Pendapatan', 'Laba kotor', 'Pengeluaran', 'Laba bersih']);
    expect(texts(table.querySelectorAll('tbody tr')[1], 'td')).toEqual([
      '14 Okt 2026',
      '1',
      reportMoney(15000),
      reportMoney(4500),
      reportMoney(250000),
      reportMoney(4500 - 250000),
    ]);
    expect(document.querySelectorAll('.lumaro-report__day')).toHaveLength(0);
    expect(document.querySelector('footer')!.textContent).toBe('Dibuat: 20 Okt 2026, 07.45 (Asia/Makassar)');
  });

  it.each([
    ['58mm', '48mm'],
    ['80mm', '72mm'],
  ] as const)('on %s thermal paper: day sections in a %s monospace column', (paper, width) => {
    const document = parse(reportHtmlDocument(sampleReport(), paper));
    const css = document.querySelector('style')!.textContent!;
    expect(css).toContain(`@page { size: ${paper} auto; margin: 0; }`);
    expect(css).toMatch(new RegExp(`\\.lumaro-report \\{ width: ${width};[^}]*monospace`));
    expect(document.querySelectorAll('table')).toHaveLength(0);
    const days = document.querySelectorAll('.lumaro-report__day');
    expect(days).toHaveLength(3);
    expect(days[0].querySelector('strong')!.textContent).toBe('13 Okt 2026');
    expect(texts(days[0], '.lumaro-report__row span:first-child')).toEqual([
      'Transaksi',
      'Pendapatan',
      'Laba kotor',
      'Pengeluaran',
      'Laba bersih',
    ]);
  });

  it('without days says so under the daily heading, and falls back to the product name', () => {
    const body = fragment(reportMarkup(sampleReport({ daily: [], store_name: ' \u202e ' }), 'a4'));
    expect(body.querySelector('h1')!.textContent).toBe('Lumaro');
    const heading = Array.from(body.querySelectorAll('h2')).find((node) => node.textContent === 'Rincian harian')!;
    expect(heading.nextElementSibling!.textContent).toBe('Tidak ada transaksi pada periode ini.');
    expect(body.querySelectorAll('table')).toHaveLength(0);
  });

  it('validates before building', () => {
    expect(() => reportHtmlDocument({ ...sampleReport(), daily: null })).toThrow(REPORT_DATA_INVALID);
  });
});
