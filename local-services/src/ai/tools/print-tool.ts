// The print tool: a weekly or monthly sales report of the store, queued as a print job for one device.
import { z } from 'zod';
import { loadStore } from '../../api/stores.js';
import { ToolError } from './errors.js';
import { createPrintJob, PAPERS, printPageUrl, type SalesReport } from './print-jobs.js';
import { boundsOf, isCalendarDate, localDate, monthOf, SHOP_TIME_ZONE, weekOf } from './periods.js';
import { dailyRows } from './sales-figures.js';
import type { AiTool, ToolContext } from './tool.js';

const printInput = z.object({
  period: z.enum(['weekly', 'monthly']).describe('weekly: Senin–Minggu; monthly: satu bulan kalender'),
  reference_date: z.string().optional().describe('Tanggal YYYY-MM-DD di dalam periode; bawaan hari ini (Jakarta)'),
  time_zone: z.literal(SHOP_TIME_ZONE).default(SHOP_TIME_ZONE),
  paper: z.enum(PAPERS),
});

export function buildSalesReport(ctx: ToolContext, kind: 'weekly' | 'monthly', referenceDate: string): SalesReport {
  const period = kind === 'weekly' ? weekOf(referenceDate) : monthOf(referenceDate);
  const bounds = boundsOf(period);
  const daily = dailyRows(ctx.db, ctx.organizationId, period);
  const sum = (key: 'transaction_count' | 'items_sold' | 'revenue' | 'profit' | 'expenses') => daily.reduce((s, d) => s + d[key], 0);
  const store = loadStore(ctx.db, ctx.organizationId);
  return {
    store_id: store.id,
    store_name: store.name,
    period: {
      kind,
      reference_date: referenceDate,
      label: period.label,
      start_date: bounds.start,
      end_date: bounds.end,
      time_zone: SHOP_TIME_ZONE,
    },
    generated_at: ctx.now.toISOString(),
    totals: {
      transaction_count: sum('transaction_count'),
      items_sold: sum('items_sold'),
      revenue: sum('revenue'),
      profit: sum('profit'),
      expenses: sum('expenses'),
      net_profit: sum('profit') - sum('expenses'),
    },
    daily: daily.map(({ date, transaction_count, revenue, profit, expenses }) => ({ date, transaction_count, revenue, profit, expenses })),
  };
}

export const printReport: AiTool<z.infer<typeof printInput>> = {
  name: 'print_report',
  description: 'Siapkan laporan penjualan mingguan atau bulanan untuk dicetak di kertas 58mm, 80mm atau A4.',
  kind: 'print',
  input: printInput,
  run(ctx, input) {
    const referenceDate = input.reference_date ?? localDate(ctx.now);
    if (!isCalendarDate(referenceDate)) throw new ToolError('invalid_input', 'Tanggal acuan harus YYYY-MM-DD.');
    const report = buildSalesReport(ctx, input.period, referenceDate);
    const job = createPrintJob(ctx.db, {
      organizationId: ctx.organizationId,
      userId: ctx.userId,
      paper: input.paper,
      report,
      now: ctx.now,
    });
    return { job_id: job.id, status: job.status, paper: job.paper, expires_at: job.expires_at, print_url: printPageUrl(job), report };
  },
};
