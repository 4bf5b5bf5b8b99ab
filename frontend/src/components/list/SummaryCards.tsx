// The row of figures above a list ("Total Produk", "Total Jumlah", ...).
import type { ReactNode } from 'react';

export interface SummaryFigure {
  label: string;
  value: ReactNode;
}

export function SummaryCards({ figures, label }: { figures: readonly SummaryFigure[]; label: string }) {
  return (
    <dl className="grid grid-cols-2 gap-3 lg:grid-cols-4" aria-label={label}>
      {figures.map((figure) => (
        <div key={figure.label} className="flex flex-col gap-1 rounded-xl border border-separator bg-surface p-4">
          <dt className="text-sm text-muted">{figure.label}</dt>
          <dd className="text-2xl font-bold tabular-nums">{figure.value}</dd>
        </div>
      ))}
    </dl>
  );
}
