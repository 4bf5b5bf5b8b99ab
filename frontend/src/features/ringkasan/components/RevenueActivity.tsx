// The strip of daily revenue bars of the latest days with an entry; a bar shows its day when pointed at.
import { useMemo, useState } from 'react';
import type { ChartPoint } from '@/lib/api/records';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { datePrefix, shortDate } from '../calendarDates';

export const ACTIVITY_DAYS = 36;
const MIN_BAR_PERCENT = 4;

// The latest entries by date text, oldest first, and the scale of the tallest bar (at least 1).
export function activityBars(data: readonly ChartPoint[]): { bars: ChartPoint[]; scale: number } {
  const bars = [...data].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0)).slice(-ACTIVITY_DAYS);
  return { bars, scale: Math.max(1, ...bars.map((bar) => bar.revenue)) };
}

// The date text read as a calendar date: "1 Jan 2024".
const dayText = (date: string) => (datePrefix(date) ? shortDate(date) : date);

export function RevenueActivity({ data }: { data: readonly ChartPoint[] }) {
  const { bars, scale } = useMemo(() => activityBars(data), [data]);
  const [selected, setSelected] = useState<number | null>(null);
  const chosen = selected !== null ? bars[selected] : undefined;

  return (
    <div className="revenue-activity">
      {bars.length === 0 ? (
        <div className="revenue-activity__strip revenue-activity__strip--empty">Belum ada aktivitas penjualan</div>
      ) : (
        <div className="revenue-activity__strip" onPointerLeave={() => setSelected(null)}>
          {bars.map((bar, index) => {
            const label = `${dayText(bar.date)}: ${formatRupiah(bar.revenue)}`;
            return (
              <button
                key={`${bar.date}-${index}`}
                type="button"
                aria-label={label}
                aria-pressed={selected === index}
                className="revenue-activity__bar"
                style={{ height: `${Math.max(MIN_BAR_PERCENT, (bar.revenue / scale) * 100)}%` }}
                onPointerEnter={() => setSelected(index)}
                onFocus={() => setSelected(index)}
                onClick={() => setSelected(index)}
              />
            );
          })}
        </div>
      )}
      <p aria-live="polite" className="flex justify-between gap-2 text-xs text-muted">
        {bars.length === 0 ? (
          <span>Pendapatan harian akan tampil setelah ada transaksi.</span>
        ) : chosen ? (
          <>
            <span>{dayText(chosen.date)}</span>
            <span className="font-semibold text-foreground">{formatRupiah(chosen.revenue)}</span>
          </>
        ) : (
          <>
            <span>{`${bars.length} hari tercatat terakhir`}</span>
            <span>Arahkan atau pilih batang</span>
          </>
        )}
      </p>
    </div>
  );
}
