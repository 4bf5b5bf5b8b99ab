// Advice to raise sales, each point from the store's own figures of the last 30 days.
import { periodOf } from '../../tools/index.js';
import { count, percentChange, rupiah } from '../format.js';
import { contextOf, readTool, type Intent } from '../intent.js';
import { hasWord } from '../normalize.js';
import { chart, type ReplyPart } from '../reply.js';
import { previousTotals, summaryOf, WEEKDAYS, type LowStock, type Ranked } from './figures.js';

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
