// The export writers in a page of their own, for exports.bench.mjs: synthetic sales, one writer run at
// a time, with the longest main-thread task and the page's heap peak during the run.
import { buildFile, type FileJob } from '@/features/exports/fileJobs';
import { TRANSACTION_EXPORT } from '@/features/exports/listColumns';
import { writeListCsv, writeListPdf, writeListXlsx } from '@/features/exports/writeList';
import type { Transaction } from '@/lib/api/records';

interface MemoryInfo {
  usedJSHeapSize: number;
}

const START = Date.UTC(2026, 0, 1);

function sales(count: number): Transaction[] {
  return Array.from({ length: count }, (_, index) => ({
    id: count - index,
    items: [
      {
        id: 1,
        transaction_id: 1,
        product_id: 1,
        product_variation_id: null,
        quantity: 1 + (index % 4),
        price: 5000,
        product_name: 'Kopi',
        variation_name: null,
        variation_description: null,
      },
    ],
    total_amount: 5_000 + (index % 97) * 1_250,
    profit: null,
    discount: null,
    created_at: new Date(START + index * 60_000).toISOString(),
    payment_method: 'cash',
    voided_at: index % 20 === 0 ? new Date(START + index * 60_000 + 1).toISOString() : null,
    void_reason: index % 20 === 0 ? 'Salah input pesanan' : null,
  }));
}

const heap = () => (performance as unknown as { memory?: MemoryInfo }).memory?.usedJSHeapSize ?? 0;

// `mode`: the writer as the page runs it (a worker for XLSX and PDF), or `page` for the build in this thread.
async function run(format: 'csv' | 'xlsx' | 'pdf', count: number, mode: 'writer' | 'page') {
  const rows = sales(count);
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: 'longtask', buffered: false });
  const base = heap();
  let peak = base;
  const sampler = setInterval(() => (peak = Math.max(peak, heap())), 20);
  const started = performance.now();
  if (mode === 'page' && format !== 'csv') {
    const list = TRANSACTION_EXPORT;
    const job: FileJob =
      format === 'xlsx'
        ? {
            kind: 'xlsx',
            sheetName: list.sheetName,
            headers: list.columns.map((c) => c.header),
            rows: rows.map((row) => list.columns.map((c) => c.sheet(row) ?? null)),
          }
        : {
            kind: 'pdf',
            title: list.title,
            columns: list.pdfColumns,
            rows: rows.map((row) => list.pdfColumns.map((c) => c.text(row))),
            exportedAt: '-',
          };
    await buildFile(job);
  } else if (format === 'csv') await writeListCsv(TRANSACTION_EXPORT, rows);
  else if (format === 'xlsx') await writeListXlsx(TRANSACTION_EXPORT, rows);
  else await writeListPdf(TRANSACTION_EXPORT, rows);
  const ms = performance.now() - started;
  peak = Math.max(peak, heap());
  clearInterval(sampler);
  // Long tasks are reported after they end.
  await new Promise((resolve) => setTimeout(resolve, 100));
  observer.disconnect();
  return { ms, longestTaskMs: longest, peakHeapMb: peak / 1_048_576, heapGrowthMb: (peak - base) / 1_048_576 };
}

(window as unknown as { runExportBench: typeof run }).runExportBench = run;
