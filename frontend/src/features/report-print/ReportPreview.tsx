// The report on screen: the store, the period, the six figures and the daily rows (without the printed net column).
import type { PrintableSalesReport } from '@/features/printing';
import * as text from './reportPrintTexts';

const counts = new Intl.NumberFormat('id-ID');
const wholeRupiah = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 0 });
const count = (value: number) => counts.format(value);
const rupiah = (value: number) => `Rp ${wholeRupiah.format(value)}`;

export function ReportPreview({ report }: { report: PrintableSalesReport }) {
  const { totals, period } = report;
  const figures: [string, string][] = [
    ['Transaksi', count(totals.transaction_count)],
    ['Produk terjual', count(totals.items_sold)],
    ['Pendapatan', rupiah(totals.revenue)],
    ['Laba penjualan', rupiah(totals.profit)],
    ['Pengeluaran', rupiah(totals.expenses)],
    ['Laba bersih', rupiah(totals.net_profit)],
  ];
  return (
    <section aria-label={text.PREVIEW_LABEL} className="flex flex-col gap-3 rounded-lg border border-separator p-4">
      <h2 className="text-lg font-bold">{report.store_name}</h2>
      <p className="text-sm">
        Laporan {text.PREVIEW_KIND[period.kind]} · {period.label}
      </p>
      <p className="text-sm text-default-600">
        {text.PREVIEW_TIME_ZONE}
        {period.time_zone}
      </p>
      <dl className="grid grid-cols-2 gap-2 sm:grid-cols-3">
        {figures.map(([label, value]) => (
          <div key={label} className="rounded-md bg-default-100 p-2">
            <dt className="text-xs text-default-600">{label}</dt>
            <dd className="font-semibold">{value}</dd>
          </div>
        ))}
      </dl>
      <div className="overflow-x-auto">
        <table className="w-full text-sm">
          <caption className="sr-only">{text.PREVIEW_DAILY_CAPTION}</caption>
          <thead>
            <tr className="text-left">
              <th scope="col">Tanggal</th>
              <th scope="col">Transaksi</th>
              <th scope="col">Pendapatan</th>
              <th scope="col">Laba</th>
              <th scope="col">Pengeluaran</th>
            </tr>
          </thead>
          <tbody>
            {report.daily.map((day, index) => (
              <tr key={`${day.date}-${index}`}>
                <td>{day.date}</td>
                <td>{count(day.transaction_count)}</td>
                <td>{rupiah(day.revenue)}</td>
                <td>{rupiah(day.profit)}</td>
                <td>{rupiah(day.expenses)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
