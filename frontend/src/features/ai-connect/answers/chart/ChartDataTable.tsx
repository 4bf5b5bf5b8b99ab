// "Lihat data grafik": the chart's numbers as a table, for reading them exactly and for screen readers.
import type { AiChart } from '../chartModel';
import { chartTable } from '../chartModel';

export const SHOW_DATA_TEXT = 'Lihat data grafik';

export function ChartDataTable({ chart }: { chart: AiChart }) {
  const table = chartTable(chart);
  return (
    <details className="text-sm">
      <summary className="cursor-pointer font-medium">{SHOW_DATA_TEXT}</summary>
      <div className="mt-2 max-h-64 overflow-auto">
        <table className="w-full text-left">
          <caption className="sr-only">{table.caption}</caption>
          <thead>
            <tr>
              {table.header.map((cell, index) => (
                <th key={index} scope="col" className="px-2 py-1 font-semibold">
                  {cell}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {table.rows.map((row, rowIndex) => (
              <tr key={rowIndex} className="border-t border-border">
                {row.map((cell, index) =>
                  index === 0 ? (
                    <th key={index} scope="row" className="px-2 py-1 font-normal">
                      {cell}
                    </th>
                  ) : (
                    <td key={index} className="px-2 py-1 tabular-nums">
                      {cell}
                    </td>
                  ),
                )}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </details>
  );
}
