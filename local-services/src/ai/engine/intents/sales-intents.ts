// Intents that answer sales figures: the store's name, a period's sales, best sellers, finances.
import { periodOf, type Period } from '../../tools/index.js';
import { count, percentChange, rupiah, shortDate } from '../format.js';
import { contextOf, periodFor, readTool, type Intent } from '../intent.js';
import { hasPhrase, hasWord } from '../normalize.js';
import { chart } from '../reply.js';
import {
  asksChart,
  previousTotals,
  salesTrendChart,
  summaryOf,
  TOP_SHOWN,
  TREND_MIN_DAYS,
  type Ranked,
  type Summary,
  type Totals,
} from './figures.js';

export const storeName: Intent = {
  name: 'store_name',
  match: (q) => hasPhrase(q.text, 'nama toko') || /\btoko (saya|ini) (apa|namanya)\b/.test(q.text),
  answer(q) {
    const store = readTool<{ name: string }>(q, 'store_overview');
    return { text: `Nama toko Anda: ${store.name}.` };
  },
};

export function salesText(summary: Summary, previous: Totals | null): string {
  const { totals, period } = summary;
  if (totals.transaction_count === 0) return `Belum ada penjualan pada ${period.label}.`;
  const lines = [
    `Penjualan ${period.label}: ${rupiah(totals.revenue)} dari ${count(totals.transaction_count)} transaksi ` +
      `(${count(totals.items_sold)} barang terjual), laba kotor ${rupiah(totals.profit)}.`,
  ];
  if (summary.daily.length > 1) {
    const best = summary.daily.reduce((a, b) => (b.revenue > a.revenue ? b : a));
    lines.push(
      `Rata-rata ${rupiah(Math.round(totals.revenue / summary.daily.length))} per hari; hari terbaik ${shortDate(best.date)} dengan ${rupiah(best.revenue)}.`,
    );
  }
  const change = previous && percentChange(totals.revenue, previous.revenue);
  if (change) lines.push(`Dibanding periode sebelumnya (${rupiah(previous.revenue)}), pendapatan ${change}.`);
  else if (previous) lines.push('Periode sebelumnya belum ada penjualan untuk dibandingkan.');
  return lines.join(' ');
}

export const sales: Intent = {
  name: 'sales',
  match: (q) =>
    hasWord(q.text, 'penjualan', 'jualan', 'transaksi', 'pendapatan', 'terjual', 'laku') ||
    (asksChart(q) && !hasWord(q.text, 'stok', 'laba', 'pengeluaran')),
  answer(q) {
    const fallback = periodOf(hasWord(q.text, 'berapa') ? 'today' : 'last_30_days', q.ctx.now);
    const period = periodFor(q, fallback);
    const summary = summaryOf(q, period);
    const days = summary.daily.length;
    const trend = days >= TREND_MIN_DAYS;
    const previous = trend ? previousTotals(q, summary) : null;
    const wantsChart = asksChart(q) || (trend && hasWord(q.text, 'bagaimana'));
    const trendChart = wantsChart && summary.totals.transaction_count > 0 ? salesTrendChart(summary) : null;
    return { text: salesText(summary, previous), charts: trendChart ? [trendChart] : [], context: contextOf(q, period) };
  },
};

export const topProducts: Intent = {
  name: 'top_products',
  match: (q) =>
    hasWord(q.text, 'terlaris', 'terlaku') || hasPhrase(q.text, 'paling laku', 'best seller', 'paling banyak terjual', 'paling laris'),
  answer(q) {
    const period = periodFor(q, periodOf('last_30_days', q.ctx.now));
    const { products } = readTool<{ products: Ranked[] }>(q, 'top_products', {
      start_date: period.start_date,
      end_date: period.end_date,
      limit: TOP_SHOWN,
    });
    if (products.length === 0) return { text: `Belum ada produk terjual pada ${period.label}.`, context: contextOf(q, period) };
    const list = products.map((p, i) => `${i + 1}. ${p.name}: ${count(p.quantity_sold)} terjual, ${rupiah(p.revenue)}`);
    const top = chart({
      id: 'top_products',
      type: 'bar',
      unit: 'idr',
      title: `Produk terlaris ${period.label}`,
      description: 'Pendapatan per produk, dari yang terbesar.',
      note: '',
      labels: products.map((p) => p.name),
      series: [{ name: 'Pendapatan', values: products.map((p) => p.revenue) }],
    });
    return { text: [`Produk terlaris ${period.label}:`, ...list].join('\n'), charts: top ? [top] : [], context: contextOf(q, period) };
  },
};

interface Finance {
  period: Period;
  revenue: number;
  cost_of_goods: number;
  gross_profit: number;
  expenses: number;
  expenses_by_category: { category: string; amount: number }[];
  net_profit: number;
}

export const finance: Intent = {
  name: 'finance',
  match: (q) =>
    hasWord(q.text, 'laba', 'rugi', 'pengeluaran', 'biaya', 'keuangan', 'profit', 'modal') && !hasWord(q.text, 'catat', 'tambah', 'input'),
  answer(q) {
    const period = periodFor(q, periodOf('this_month', q.ctx.now));
    const f = readTool<Finance>(q, 'financial_summary', { start_date: period.start_date, end_date: period.end_date });
    const categories = f.expenses_by_category.map((c) => `${c.category} ${rupiah(c.amount)}`).join(', ');
    const text =
      `Keuangan ${period.label}: pendapatan ${rupiah(f.revenue)}, modal barang ${rupiah(f.cost_of_goods)}, ` +
      `laba kotor ${rupiah(f.gross_profit)}, pengeluaran ${rupiah(f.expenses)}${categories ? ` (${categories})` : ''}. ` +
      `Laba bersih ${rupiah(f.net_profit)}${f.net_profit < 0 ? ', artinya rugi pada periode ini' : ''}.`;
    const money = asksChart(q)
      ? chart({
          id: 'financial_summary',
          type: 'bar',
          unit: 'idr',
          title: `Keuangan ${period.label}`,
          description: 'Pendapatan, laba kotor, pengeluaran dan laba bersih.',
          note: '',
          labels: ['Pendapatan', 'Laba kotor', 'Pengeluaran', 'Laba bersih'],
          series: [{ name: 'Rupiah', values: [f.revenue, f.gross_profit, f.expenses, f.net_profit] }],
        })
      : null;
    return { text, charts: money ? [money] : [], context: contextOf(q, period) };
  },
};
