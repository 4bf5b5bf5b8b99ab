// Intents that answer from the data: store name, sales, best sellers, low stock, prices, finances, advice.
import { LOW_STOCK_BELOW, periodOf, previousPeriod, type Period } from '../tools/index.js';
import { count, percentChange, rupiah, shortDate } from './format.js';
import { contextOf, periodFor, readTool, type Intent, type Question } from './intent.js';
import { hasPhrase, hasWord } from './normalize.js';
import { bestProduct, findProducts, productWords, type FoundProduct } from './product-phrase.js';
import { chart, type ReplyPart } from './reply.js';

interface Totals {
  transaction_count: number;
  items_sold: number;
  revenue: number;
  profit: number;
}
interface Day extends Totals {
  date: string;
  expenses: number;
}
interface Summary {
  period: Period;
  totals: Totals;
  daily: Day[];
  first_sale_date: string | null;
}
interface Ranked {
  product_id: number;
  name: string;
  quantity_sold: number;
  revenue: number;
}

const WEEKDAYS = ['Minggu', 'Senin', 'Selasa', 'Rabu', 'Kamis', 'Jumat', 'Sabtu'];
const TREND_MIN_DAYS = 7;
const TOP_SHOWN = 5;

// The period keeps its own name ("30 hari terakhir (…)"); the tool reads it by its dates.
const summaryOf = (q: Question, period: Period): Summary => ({
  ...readTool<Summary>(q, 'sales_summary', { start_date: period.start_date, end_date: period.end_date }),
  period,
});

// The period before, when the shop's records cover all of it; a partial one would give a meaningless change.
function previousTotals(q: Question, summary: Summary): Totals | null {
  const before = previousPeriod(summary.period);
  if (!summary.first_sale_date || summary.first_sale_date > before.start_date) return null;
  return summaryOf(q, before).totals;
}

const asksChart = (q: Question) => hasWord(q.text, 'grafik', 'chart', 'diagram', 'tren', 'trend', 'perkembangan');

function salesTrendChart(summary: Summary) {
  return chart({
    id: 'sales_trend',
    type: 'line',
    unit: 'idr',
    title: `Penjualan harian ${summary.period.label}`,
    description: 'Pendapatan dan laba kotor per hari, waktu Jakarta.',
    note: '',
    labels: summary.daily.map((d) => shortDate(d.date)),
    series: [
      { name: 'Pendapatan', values: summary.daily.map((d) => d.revenue) },
      { name: 'Laba kotor', values: summary.daily.map((d) => d.profit) },
    ],
  });
}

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

interface LowStock {
  low_stock: number;
  out_of_stock: number;
  products: { id: number; name: string; stock: number; variations: { name: string; stock: number }[] }[];
}

export const lowStock: Intent = {
  name: 'low_stock',
  match: (q) =>
    /\bstok\w* (yang )?(menipis|tipis|sedikit|habis|hampir habis|rendah|kurang|mau habis)\b/.test(q.text) ||
    hasWord(q.text, 'restock', 'restok') ||
    hasPhrase(q.text, 'perlu dibeli', 'perlu dipesan', 'harus dibeli', 'stok menipis'),
  answer(q) {
    const low = readTool<LowStock>(q, 'low_stock', { limit: 20 });
    if (low.products.length === 0) return { text: `Tidak ada produk dengan stok di bawah ${LOW_STOCK_BELOW}. Stok aman.` };
    const line = (p: LowStock['products'][number]) => {
      const parts = p.variations.length ? ` (${p.variations.map((v) => `${v.name} ${count(v.stock)}`).join(', ')})` : '';
      return `- ${p.name}: ${p.stock === 0 ? 'habis' : `sisa ${count(p.stock)}`}${parts}`;
    };
    const shown = low.products.slice(0, 10);
    const more = low.products.length - shown.length;
    const head = `Ada ${count(low.low_stock)} produk yang stoknya menipis (di bawah ${LOW_STOCK_BELOW}) dan ${count(low.out_of_stock)} yang habis:`;
    const stockChart = chart({
      id: 'low_stock',
      type: 'bar',
      unit: 'count',
      title: 'Produk dengan stok menipis',
      description: `Sisa stok produk di bawah ${LOW_STOCK_BELOW}, yang paling sedikit lebih dulu.`,
      note: '',
      labels: shown.map((p) => p.name),
      series: [{ name: 'Stok', values: shown.map((p) => p.stock) }],
    });
    return {
      text: [
        head,
        ...shown.map(line),
        ...(more > 0 ? [`…dan ${more} produk lainnya.`] : []),
        `Untuk menambah stok, tulis misalnya "ubah stok ${shown[0].name} jadi 20".`,
      ].join('\n'),
      charts: stockChart ? [stockChart] : [],
    };
  },
};

function priceLine(p: FoundProduct): string {
  const bundle = p.bundle_quantity && p.bundle_price !== null ? `, bundel ${p.bundle_quantity} pcs ${rupiah(p.bundle_price)}/pcs` : '';
  if (p.variations.length) {
    return `- ${p.name}: ${p.variations.map((v) => `${v.name} ${rupiah(v.price)} (stok ${count(v.stock)})`).join(', ')}`;
  }
  return `- ${p.name}: ${rupiah(p.price)}${bundle}, stok ${count(p.stock)}`;
}

export const priceLookup: Intent = {
  name: 'price_lookup',
  match: (q) => hasWord(q.text, 'harga', 'harganya') || /\b(cari|cek) produk\b/.test(q.text),
  answer(q) {
    const phrase = q.text.replace(/^.*?\b(harga|harganya|cari|cek)\b/, '');
    const words = productWords(phrase);
    if (words.length === 0) {
      const { products } = readTool<{ products: Ranked[] }>(q, 'top_products', { period: 'last_30_days', limit: 3 });
      const examples = products.length ? products.map((p) => p.name) : [];
      return {
        text: [
          'Tentu. Sebutkan nama produk yang ingin dicek, misalnya "harga ' + (examples[0] ?? 'kopi') + '".',
          ...(examples.length ? [`Produk terlaris 30 hari terakhir: ${examples.join(', ')}.`] : []),
        ].join(' '),
      };
    }
    const { products } = findProducts(q.ctx, words);
    if (products.length === 0) return { text: `Tidak ada produk yang cocok dengan "${words.join(' ')}" di toko ini.` };
    const best = bestProduct(products, words);
    const list = best && best.name.toLowerCase() === words.join(' ') ? [best] : products;
    return { text: [`Harga produk yang cocok dengan "${words.join(' ')}":`, ...list.map(priceLine)].join('\n') };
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

export const advice: Intent = {
  name: 'advice',
  match: (q) =>
    /\b(meningkatkan|tingkatkan|menaikkan|naikkan|menambah|dongkrak|mendongkrak) (penjualan|pendapatan|omzet|laba)\b/.test(q.text) ||
    hasWord(q.text, 'saran', 'tips', 'strategi', 'rekomendasi'),
  answer(q) {
    const period = periodOf('last_30_days', q.ctx.now);
    const summary = summaryOf(q, period);
    if (summary.totals.transaction_count === 0) {
      return {
        text: 'Belum ada penjualan 30 hari terakhir, jadi belum ada data untuk saran. Mulai catat penjualan di kasir, lalu tanyakan lagi.',
      };
    }
    const previous = previousTotals(q, summary);
    const { products: top, products_sold: sold } = readTool<{ products: Ranked[]; products_sold: number }>(q, 'top_products', {
      period: 'last_30_days',
      limit: 3,
    });
    const low = readTool<LowStock>(q, 'low_stock', { limit: 50 });
    const lowIds = new Map(low.products.map((p) => [p.id, p]));
    const overview = readTool<{ products: number }>(q, 'store_overview');
    const byWeekday = new Map<number, { revenue: number; days: number }>();
    for (const d of summary.daily) {
      const w = new Date(`${d.date}T00:00:00Z`).getUTCDay();
      const slot = byWeekday.get(w) ?? { revenue: 0, days: 0 };
      byWeekday.set(w, { revenue: slot.revenue + d.revenue, days: slot.days + 1 });
    }
    const ranked = [...byWeekday].map(([w, s]) => ({ w, avg: s.revenue / s.days })).sort((a, b) => b.avg - a.avg);
    const average = summary.totals.revenue / summary.totals.transaction_count;
    const tips: string[] = [];
    const change = previous && percentChange(summary.totals.revenue, previous.revenue);
    tips.push(
      `Penjualan 30 hari terakhir ${rupiah(summary.totals.revenue)} dari ${count(summary.totals.transaction_count)} transaksi${change ? `, ${change} dari 30 hari sebelumnya` : ''}.`,
    );
    const topLow = top.filter((p) => lowIds.has(p.product_id));
    if (top.length) {
      tips.push(
        `1. Jaga stok produk terlaris: ${top.map((p) => `${p.name} (${rupiah(p.revenue)})`).join(', ')}.` +
          (topLow.length
            ? ` ${topLow.map((p) => `${p.name} tinggal ${count(lowIds.get(p.product_id)!.stock)}`).join(', ')}, segera tambah stok.`
            : ''),
      );
    }
    tips.push(
      `2. Rata-rata belanja per transaksi ${rupiah(Math.round(average))}. Tawarkan paket atau harga bundel (misalnya produk terlaris dengan pelengkapnya) agar nilai belanja naik.`,
    );
    const unsold = overview.products - sold;
    if (unsold > 0)
      tips.push(
        `3. ${count(unsold)} dari ${count(overview.products)} produk tidak terjual 30 hari terakhir. Beri diskon atau pajang lebih depan, atau kurangi stoknya.`,
      );
    if (ranked.length >= 2) {
      tips.push(
        `4. Hari paling ramai: ${WEEKDAYS[ranked[0].w]} (rata-rata ${rupiah(Math.round(ranked[0].avg))}); paling sepi: ${WEEKDAYS[ranked.at(-1)!.w]} ` +
          `(${rupiah(Math.round(ranked.at(-1)!.avg))}). Coba promo di hari sepi.`,
      );
    }
    const topChart = top.length
      ? chart({
          id: 'top_products',
          type: 'bar',
          unit: 'idr',
          title: 'Produk terlaris 30 hari terakhir',
          description: 'Pendapatan per produk, dari yang terbesar.',
          note: '',
          labels: top.map((p) => p.name),
          series: [{ name: 'Pendapatan', values: top.map((p) => p.revenue) }],
        })
      : null;
    return { text: tips.join('\n'), charts: topChart ? [topChart] : [], context: contextOf(q, period) } satisfies ReplyPart;
  },
};
