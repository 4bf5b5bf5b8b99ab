// Product insights under the overview: the products that carry the revenue, what to do next, and the
// seven-day projection.
import { useMemo } from 'react';
import type { SummaryReport } from '@/lib/api/records';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { RANKED_PRODUCTS, contributionLine, growthAdvice } from '../insightTexts';
import { productContribution, type ProductContribution } from '../productContribution';
import { revenueForecast } from '../revenueForecast';
import { ForecastPanel } from './ForecastPanel';

function ProductRanking({ contribution }: { contribution: ProductContribution }) {
  const ranked = contribution.products.slice(0, RANKED_PRODUCTS);
  const scale = Math.max(1, ranked[0]?.total_revenue ?? 0);
  return (
    <section className="summary-insights__panel" aria-labelledby="summary-ranking-title">
      <h3 id="summary-ranking-title" className="text-sm font-semibold">
        Produk penggerak omzet
      </h3>
      <p className="text-xs text-muted">Kontribusi dari produk yang tersedia di laporan.</p>
      {ranked.length === 0 ? (
        <p className="mt-3 text-sm text-muted">Catat penjualan untuk melihat produk penggerak omzet.</p>
      ) : (
        <ol className="mt-3 flex flex-col gap-3">
          {ranked.map((product, index) => (
            <li key={product.product_id} className="flex gap-3">
              <span className="summary-rank" aria-hidden="true">
                {index + 1}
              </span>
              <div className="min-w-0 flex-1">
                <div className="flex items-baseline justify-between gap-2">
                  <span className="truncate text-sm font-medium" title={product.product_name}>
                    {product.product_name}
                  </span>
                  <span className="shrink-0 text-sm font-semibold">{formatRupiah(product.total_revenue)}</span>
                </div>
                <div className="summary-meter" aria-hidden="true">
                  <span
                    className={index === 0 ? 'summary-meter__fill' : 'summary-meter__fill summary-meter__fill--light'}
                    style={{ width: `${(product.total_revenue / scale) * 100}%` }}
                  />
                </div>
                <p className="text-xs text-muted">{contributionLine(product.quantity_sold, product.total_revenue, contribution.total)}</p>
              </div>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}

function NextFocus({ contribution }: { contribution: ProductContribution }) {
  const advice = growthAdvice(contribution);
  return (
    <section className="summary-insights__panel" aria-labelledby="summary-advice-title">
      <h3 id="summary-advice-title" className="text-sm font-semibold">
        Fokus berikutnya
      </h3>
      {advice.length === 0 ? (
        <p className="mt-3 text-sm text-muted">Saran akan muncul setelah ada penjualan produk.</p>
      ) : (
        <>
          <ul className="mt-3 flex flex-col gap-3">
            {advice.map((item) => (
              <li key={item.tag} className="summary-advice">
                <span className="summary-advice__tag">{item.tag}</span>
                <p className="text-sm font-semibold">{item.title}</p>
                <p className="text-xs text-muted">{item.text}</p>
              </li>
            ))}
          </ul>
          <p className="mt-3 text-xs text-muted">Stok dan laba per produk belum tersedia di laporan ini.</p>
        </>
      )}
    </section>
  );
}

export function OwnerInsights({ summary }: { summary: SummaryReport | null }) {
  const contribution = useMemo(() => productContribution(summary), [summary]);
  const forecast = useMemo(() => revenueForecast(summary?.chart_data ?? []), [summary]);
  return (
    <section className="summary-insights" aria-labelledby="summary-insights-title">
      <div className="flex flex-wrap items-baseline justify-between gap-2">
        <h2 id="summary-insights-title" className="text-base font-semibold">
          Peluang pertumbuhan toko
        </h2>
        <p className="text-xs text-muted">Berdasarkan periode terpilih</p>
      </div>
      <div className="summary-insights__columns">
        <ProductRanking contribution={contribution} />
        <div className="summary-insights__column">
          <NextFocus contribution={contribution} />
          <ForecastPanel forecast={forecast} />
        </div>
      </div>
    </section>
  );
}
