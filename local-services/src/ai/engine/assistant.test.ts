import { beforeAll, describe, expect, it } from 'vitest';
import { AI_NOW, openAiShop, type AiShop } from '../../test-support/ai-shop.js';
import type { ToolContext } from '../tools/index.js';
import { amountAfter, findAmounts, parseAmount } from './amounts.js';
import { answerQuestion } from './assistant.js';
import { rupiah } from './format.js';
import { normalizeText } from './normalize.js';

let s: AiShop;
let ctx: ToolContext;
beforeAll(async () => {
  s = await openAiShop();
  ctx = { db: s.db, userId: s.adminId, organizationId: s.storeId, now: AI_NOW };
});

// Jakarta days as UTC bounds, written out by hand: [first day, day after the last], at 17:00 UTC the day before.
const jakarta = (first: string, afterLast: string) => [`${first}T17:00:00.000Z`, `${afterLast}T17:00:00.000Z`];
const WINDOWS: Record<string, string[]> = {
  today: jakarta('2026-12-16', '2026-12-17'),
  yesterday: jakarta('2026-12-15', '2026-12-16'),
  this_week: jakarta('2026-12-13', '2026-12-17'),
  last_7_days: jakarta('2026-12-10', '2026-12-17'),
  last_30_days: jakarta('2026-11-17', '2026-12-17'),
  last_month: jakarta('2026-10-31', '2026-11-30'),
  before_last_30_days: jakarta('2026-10-18', '2026-11-17'),
  this_month: jakarta('2026-11-30', '2026-12-17'),
};

function sales(window: string) {
  return s.db
    .prepare(
      `SELECT COUNT(*) AS n, COALESCE(SUM(total_amount), 0) AS revenue, COALESCE(SUM(profit), 0) AS profit FROM transactions
       WHERE store_id = ? AND voided_at IS NULL AND created_at >= ? AND created_at < ?`,
    )
    .get(s.storeId, ...WINDOWS[window]) as { n: number; revenue: number; profit: number };
}
const expenses = (from: string, to: string) =>
  (
    s.db
      .prepare('SELECT COALESCE(SUM(amount), 0) AS total FROM expenses WHERE store_id = ? AND date >= ? AND date < ?')
      .get(s.storeId, from, to) as {
      total: number;
    }
  ).total;
const product = (name: string) =>
  s.db.prepare('SELECT id, stock, price FROM products WHERE store_id = ? AND name = ?').get(s.storeId, name) as {
    id: number;
    stock: number;
    price: number;
  };
const salesFigures = (window: string) => {
  const f = sales(window);
  return [rupiah(f.revenue), `${f.n} transaksi`, `laba kotor ${rupiah(f.profit)}`];
};

describe('the suggested questions', () => {
  it.each([
    [
      'Produk apa yang stoknya menipis?',
      ['low_stock'],
      () => {
        const low = s.db.prepare('SELECT name, stock FROM products WHERE store_id = ? AND stock < 10').all(s.storeId) as {
          name: string;
          stock: number;
        }[];
        return low.map((p) => `${p.name}: ${p.stock === 0 ? 'habis' : `sisa ${p.stock}`}`);
      },
    ],
    ['Bantu cari harga produk di toko ini.', ['price_lookup'], () => ['Sebutkan nama produk', 'Kopi Bubuk 165 g']],
    ['Bagaimana penjualan toko saya 30 hari terakhir?', ['sales'], () => ['30 hari terakhir', ...salesFigures('last_30_days')]],
    [
      'Apa yang bisa saya lakukan untuk meningkatkan penjualan?',
      ['advice'],
      () => [rupiah(sales('last_30_days').revenue), 'Kopi Bubuk 165 g', 'Hari paling ramai'],
    ],
    ['Berapa penjualan minggu ini?', ['sales'], () => ['minggu ini (14–17 Desember 2026)', ...salesFigures('this_week')]],
    ['Apa nama toko saya dan berapa penjualan minggu ini?', ['store_name', 'sales'], () => ['Warung Sari', ...salesFigures('this_week')]],
  ])('%s', (question, intents, expected) => {
    const reply = answerQuestion(question, ctx);
    expect(reply.intents).toEqual(intents);
    for (const text of expected()) expect(reply.text).toContain(text);
    expect(reply.actions).toEqual([]);
  });

  it('shows low stock as bars and the whole catalogue by stock state as a donut', () => {
    const reply = answerQuestion('Produk apa yang stoknya menipis?', ctx);
    const counts = s.db
      .prepare(
        `SELECT COUNT(*) AS products, SUM(stock BETWEEN 1 AND 9) AS low, SUM(stock <= 0) AS out FROM products WHERE store_id = ?`,
      )
      .get(s.storeId) as { products: number; low: number; out: number };
    expect(reply.charts.map((c) => [c.id, c.type])).toEqual([
      ['low_stock', 'bar'],
      ['inventory_status', 'donut'],
    ]);
    expect(reply.charts[1]).toMatchObject({
      unit: 'count',
      labels: ['Stok aman', 'Menipis', 'Habis'],
      series: [{ name: 'Produk', values: [counts.products - counts.low - counts.out, counts.low, counts.out] }],
    });
  });

  it('gives the 30-day trend as a chart of every Jakarta day, with its period', () => {
    const reply = answerQuestion('Bagaimana penjualan toko saya 30 hari terakhir?', ctx);
    const [trend] = reply.charts;
    expect(trend).toMatchObject({ id: 'sales_trend', type: 'line', unit: 'idr' });
    expect(trend.labels).toHaveLength(30);
    // Calendar days of Jakarta, the last one today, which the chat shows as dates.
    expect(trend.labels.at(-1)).toBe('2026-12-17');
    expect(trend.labels.every((label) => /^\d{4}-\d{2}-\d{2}$/.test(label))).toBe(true);
    expect(trend.series[0].values.reduce((a, b) => a + b, 0)).toBe(sales('last_30_days').revenue);
    expect(reply.context).toEqual({
      generated_at: AI_NOW.toISOString(),
      period_start: WINDOWS.last_30_days[0],
      period_end: WINDOWS.last_30_days[1],
    });
  });

  it('compares with the period before only when the records cover it', () => {
    const compared = answerQuestion('Bagaimana penjualan toko saya 30 hari terakhir?', ctx).text;
    expect(compared).toContain(`Dibanding periode sebelumnya (${rupiah(sales('before_last_30_days').revenue)})`);
    // The first sale is on 1 October: the 60 days before these 60 are only partly recorded.
    expect(answerQuestion('penjualan 60 hari terakhir', ctx).text).not.toMatch(/Dibanding|Periode sebelumnya/);
  });

  it('answers the same way every time', () => {
    expect(answerQuestion('Apa yang bisa saya lakukan untuk meningkatkan penjualan?', ctx)).toEqual(
      answerQuestion('Apa yang bisa saya lakukan untuk meningkatkan penjualan?', ctx),
    );
  });
});

describe('other phrasings', () => {
  it.each([
    ['brp omzet hari ini?', 'sales', () => salesFigures('today')],
    ['Penjualan kemarin berapa', 'sales', () => salesFigures('yesterday')],
    ['gimana jualan bulan lalu', 'sales', () => salesFigures('last_month')],
    ['penjualan 7 hari terakhir', 'sales', () => salesFigures('last_7_days')],
    [
      'Berapa laba bulan ini?',
      'finance',
      () => [`Laba bersih ${rupiah(sales('this_month').profit - expenses('2026-12-01', '2026-12-18'))}`],
    ],
    ['keuangan bulan lalu', 'finance', () => [`pengeluaran ${rupiah(expenses('2026-11-01', '2026-12-01'))}`]],
    [
      'produk terlaris minggu ini',
      'top_products',
      () => {
        const top = s.db
          .prepare(
            `SELECT i.product_name AS name, SUM(i.quantity) AS q, SUM(i.line_total) AS revenue FROM transactions t JOIN transaction_items i ON i.transaction_id = t.id
             WHERE t.store_id = ? AND t.voided_at IS NULL AND t.created_at >= ? AND t.created_at < ? GROUP BY i.product_id ORDER BY revenue DESC LIMIT 1`,
          )
          .get(s.storeId, ...WINDOWS.this_week) as { name: string; q: number; revenue: number };
        return [`1. ${top.name}: ${top.q} terjual, ${rupiah(top.revenue)}`];
      },
    ],
    ['harga teh celup', 'price_lookup', () => [`Teh Celup isi 25: ${rupiah(product('Teh Celup isi 25').price)}`]],
    ['HARGA KAOS POLOS??', 'price_lookup', () => ['S Rp 45.000', 'M Rp 47.000']],
    ['berapa harga sepatu', 'price_lookup', () => ['Tidak ada produk yang cocok dengan "sepatu"']],
    ['penjualan 500 hari terakhir', 'sales', () => ['Periode paling panjang 366 hari']],
    ['halo', 'help', () => ['Saya bisa membantu']],
    ['hapus produk kopi', 'unsupported', () => ['Maaf, saya tidak bisa menghapus data']],
    ['tolong batalkan transaksi kemarin', 'unsupported', () => ['membatalkan atau mengembalikan transaksi']],
    ['siapa presiden pertama?', 'unknown', () => ['Maaf, saya belum mengerti pertanyaan itu.']],
  ])('%s', (question, intent, expected) => {
    const reply = answerQuestion(question, ctx);
    expect(reply.intents).toEqual([intent]);
    for (const text of expected()) expect(reply.text).toContain(text);
  });
});

describe('proposed actions and drafts', () => {
  it.each([
    [
      'ubah stok kopi bubuk jadi 20',
      () => ({
        tool: 'adjust_stock',
        arguments: { product_id: product('Kopi Bubuk 165 g').id, expected_stock: product('Kopi Bubuk 165 g').stock, new_stock: 20 },
      }),
    ],
    [
      'tambah stok gula pasir 10',
      () => ({
        tool: 'adjust_stock',
        arguments: { expected_stock: product('Gula Pasir 1 kg').stock, new_stock: product('Gula Pasir 1 kg').stock + 10 },
      }),
    ],
    [
      'stok kaos polos m jadi 5',
      () => ({ tool: 'adjust_stock', arguments: { product_variation_id: expect.any(Number), expected_stock: 2, new_stock: 5 } }),
    ],
    [
      'catat pengeluaran listrik 150rb via transfer',
      () => ({
        tool: 'save_expense',
        arguments: { description: 'Listrik', amount: 150_000, date: '2026-12-17', category: 'tagihan', payment_method: 'transfer' },
      }),
    ],
    [
      'tambah pengeluaran gaji karyawan 1,5 jt kemarin',
      () => ({ tool: 'save_expense', arguments: { amount: 1_500_000, date: '2026-12-16', category: 'gaji' } }),
    ],
    [
      'tambah produk kecap manis harga Rp 23.000 modal 19rb stok 12',
      () => ({ tool: 'save_product', arguments: { name: 'Kecap Manis', price: 23_000, cogs: 19_000, stock: 12 } }),
    ],
    [
      'buat diskon 15% untuk kopi bubuk kode kopi15',
      () => ({
        tool: 'save_discount',
        arguments: { code: 'KOPI15', type: 'individual_item', percentage: 15, product_id: product('Kopi Bubuk 165 g').id },
      }),
    ],
    [
      'tambah variasi XL untuk kaos polos harga 50rb modal 33rb stok 5',
      () => ({ tool: 'save_variation', arguments: { name: 'XL', price: 50_000, cogs: 33_000, stock: 5 } }),
    ],
    [
      'cetak laporan mingguan 80mm',
      () => ({
        tool: 'print_report',
        arguments: { period: 'weekly', reference_date: '2026-12-17', time_zone: 'Asia/Jakarta', paper: '80mm' },
      }),
    ],
    [
      'print laporan bulan lalu di kertas a4',
      () => ({ tool: 'print_report', arguments: { period: 'monthly', reference_date: '2026-11-01', paper: 'a4' } }),
    ],
  ])('%s', (question, expected) => {
    const before = s.db.prepare('SELECT SUM(stock) AS n FROM products').get();
    const reply = answerQuestion(question, ctx);
    expect(reply.actions).toHaveLength(1);
    expect(reply.actions[0]).toMatchObject(expected());
    expect(reply.text).toMatch(/[Kk]onfirmasi/);
    // A proposal changes nothing.
    expect(s.db.prepare('SELECT SUM(stock) AS n FROM products').get()).toEqual(before);
  });

  it('offers drafts the store chat can review', () => {
    expect(answerQuestion('catat pengeluaran plastik 25rb tunai', ctx).drafts).toEqual([
      {
        kind: 'expense',
        values: { description: 'Plastik', amount: 25_000, date: '2026-12-17', category: 'operasional', payment_method: 'cash' },
      },
    ]);
    expect(answerQuestion('tambah produk sabun cuci harga 16rb', ctx)).toMatchObject({
      drafts: [{ kind: 'product', values: { name: 'Sabun Cuci', price: 16_000, cogs: null } }],
      actions: [],
    });
    expect(answerQuestion('buatkan draf produk Kopi Susu harga 15rb', ctx)).toMatchObject({
      intents: ['save_product'],
      drafts: [{ kind: 'product', values: { name: 'Kopi Susu', price: 15_000, cogs: null, stock: null, description: '' } }],
    });
    expect(answerQuestion('catat pengeluaran listrik 350rb kemarin', ctx).drafts).toEqual([
      {
        kind: 'expense',
        values: { description: 'Listrik', amount: 350_000, date: '2026-12-16', category: 'tagihan', payment_method: '' },
      },
    ]);
  });

  it('drafts a sale from quantities and product names, naming what it could not find', () => {
    const reply = answerQuestion('catat penjualan 2 kopi bubuk, 1 kaos polos s dan 3 sepatu qris', ctx);
    expect(reply.intents).toEqual(['sale_draft']);
    expect(reply.drafts).toEqual([
      {
        kind: 'sale',
        values: {
          date: '2026-12-17',
          payment_method: 'qris',
          discount_amount: 0,
          source_total: null,
          items: [
            { name: 'Kopi Bubuk 165 g', product_id: product('Kopi Bubuk 165 g').id, product_variation_id: null, quantity: 2 },
            { name: 'Kaos Polos S', product_id: product('Kaos Polos').id, product_variation_id: expect.any(Number), quantity: 1 },
          ],
        },
      },
    ]);
    expect(reply.text).toContain('Tidak ditemukan: sepatu.');
  });

  it('asks for what is missing instead of guessing', () => {
    for (const question of ['cetak laporan bulanan', 'catat pengeluaran', 'buat diskon 10%', 'ubah stok kaos polos jadi 5']) {
      const reply = answerQuestion(question, ctx);
      expect(reply.actions, question).toEqual([]);
      expect(reply.text, question).toMatch(/\?|Sebutkan/);
    }
  });
});

describe('amounts and text', () => {
  it.each([
    ['15rb', 15_000],
    ['15 ribu', 15_000],
    ['1,5 jt', 1_500_000],
    ['2.5 juta', 2_500_000],
    ['Rp 15.000', 15_000],
    ['rp15.000', 15_000],
    ['15k', 15_000],
    ['20000', 20_000],
    ['1.250.000', 1_250_000],
  ])('%s is %d', (text, value) => {
    expect(parseAmount(normalizeText(text))).toBe(value);
  });

  it('tells money from counts and finds an amount after its label', () => {
    expect(findAmounts('5 kg')).toEqual([{ value: 5, index: 0, money: false }]);
    expect(findAmounts('air 600 ml')[0].value).toBe(600);
    expect(amountAfter(normalizeText('harga 23rb, modal Rp 19.500'), ['modal'])).toBe(19_500);
  });

  it('normalises case, punctuation and chat abbreviations', () => {
    expect(normalizeText('Brp OMZET kmrn??')).toBe('berapa penjualan kemarin');
    expect(normalizeText('Harga: Rp 15.000, ya.')).toBe('harga rp 15.000 ya');
  });
});
