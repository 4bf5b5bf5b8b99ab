// The projection of the next seven days' revenue, or why there is none.
import { formatRupiah } from '@/lib/format/formatRupiah';
import { changeLine, forecastMethodText } from '../insightTexts';
import type { RevenueForecast } from '../revenueForecast';

const NOT_ENOUGH_DATA_HINT =
  'Pilih periode minimal 14 hari dengan setidaknya 7 hari berpenjualan dan aktivitas dalam 3 hari terakhir. Gunakan “Mingguan” atau “Semua”.';

export function ForecastPanel({ forecast }: { forecast: RevenueForecast | null }) {
  return (
    <section className="summary-insights__panel" aria-labelledby="summary-forecast-title">
      <h3 id="summary-forecast-title" className="text-sm font-semibold">
        Proyeksi 7 hari ke depan
      </h3>
      {forecast ? (
        <div className="mt-2 flex flex-col gap-2">
          <div>
            <p className="text-xs text-muted">Perkiraan pendapatan</p>
            <p className="text-xl font-bold">{formatRupiah(Math.round(forecast.nextWeek))}</p>
          </div>
          <p className="flex justify-between gap-2 text-sm">
            <span className="text-muted">7 hari terakhir</span>
            <span className="font-medium">{formatRupiah(forecast.recent)}</span>
          </p>
          {forecast.change !== null ? <p className="text-xs text-muted">{changeLine(forecast.change)}</p> : null}
          <p className="text-sm">
            Siapkan operasional dengan acuan sekitar <strong>{formatRupiah(Math.round(forecast.daily))}/hari</strong>.
          </p>
          <details className="summary-forecast__method">
            <summary className="cursor-pointer text-xs font-medium">Cara menghitung proyeksi</summary>
            <p className="mt-1 text-xs text-muted">{forecastMethodText(forecast)}</p>
          </details>
        </div>
      ) : (
        <div className="mt-2 flex flex-col gap-1">
          <p className="text-sm">Data belum cukup untuk proyeksi yang berguna.</p>
          <p className="text-xs text-muted">{NOT_ENOUGH_DATA_HINT}</p>
        </div>
      )}
    </section>
  );
}
