// Composition speed of the thermal layouts beside a widely used ESC/POS encoder
// composing the same documents. Run: npx tsx frontend/bench/escpos.bench.ts
// Goals: no slower than the encoder, and a 90-day report under 5 ms.

import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';
import { benchRow, budgetRow } from '../../e2e/bench/benchRow.mjs';
import {
  brandMarkRaster,
  buildReceiptEscPos,
  buildReportEscPos,
  formatPrintMoney,
  formatReceiptDate,
  formatReportDay,
  formatReportGeneratedAt,
  formatReportNumber,
  reportTitle,
  reportTotalsRows,
  type PrintableSalesReport,
  type ReceiptDesign,
  type ReceiptTransaction,
} from '../src/features/printing/escpos';

const REPORT_BUDGET_MS = 5;
const REPORT_DAYS = 90;
const RECEIPT_ITEMS = 12;

const design: ReceiptDesign = {
  paperWidth: 58,
  showLogo: false,
  logoDataUrl: null,
  address: 'Jl. Merdeka No. 17, Kelurahan Sukamaju, Kota Bandung\nJawa Barat',
  contact: 'WA 0812-3456-7890',
  footer: 'Terima kasih sudah berbelanja.',
};

const sale: ReceiptTransaction = {
  id: 123,
  created_at: '2026-10-19T03:30:00.000Z',
  payment_method: 'transfer_bank',
  total_amount: 0,
  items: Array.from({ length: RECEIPT_ITEMS }, (_, i) => ({
    product_name: `Kopi Susu Gula Aren Spésial ukuran ${i + 1}`,
    quantity: 1 + (i % 3),
    price: 12_500 + i * 1_000,
  })),
};

const report: PrintableSalesReport = {
  store_id: '7d2f5a8e-3c1b-4e6f-9a0d-1b2c3d4e5f60',
  store_name: 'Toko Maju Jaya',
  period: {
    kind: 'monthly',
    reference_date: '2026-03-31',
    label: 'Januari - Maret 2026',
    start_date: '2025-12-31T17:00:00.000Z',
    end_date: '2026-03-31T17:00:00.000Z',
    time_zone: 'Asia/Jakarta',
  },
  generated_at: '2026-04-01T01:00:00.000Z',
  totals: {
    transaction_count: 9000,
    items_sold: 25000,
    revenue: 135_000_000,
    profit: 40_000_000,
    expenses: 10_800_000,
    net_profit: 29_200_000,
  },
  daily: Array.from({ length: REPORT_DAYS }, (_, i) => ({
    date: new Date(Date.UTC(2026, 0, 1 + i)).toISOString().slice(0, 10),
    transaction_count: 100 + i,
    revenue: 1_500_000 + i * 1_000,
    profit: 450_000 + i * 300,
    expenses: 120_000,
  })),
};

// The same documents through the encoder: same texts, alignment, emphasis,
// rules, two-column rows, brand raster, feed and cut.
function encoderReceipt(): Uint8Array {
  const width = 32;
  const columns = [
    { width: 20, align: 'left' as const },
    { width: 12, align: 'right' as const },
  ];
  const e = new ReceiptPrinterEncoder({ language: 'esc-pos', columns: width, codepageMapping: 'epson' });
  e.initialize().align('center').bold(true).line('Toko Maju Jaya').bold(false);
  for (const piece of design.address.split('\n')) e.line(piece);
  e.line(design.contact).line('STRUK TRANSAKSI').align('left').rule();
  e.table(columns, [
    ['No.', `#${sale.id}`],
    ['Tanggal', formatReceiptDate(sale.created_at)],
    ['Bayar', (sale.payment_method ?? '').replaceAll('_', ' ')],
  ]);
  e.rule();
  for (const item of sale.items ?? []) {
    e.line(item.product_name ?? '');
    e.table(columns, [[`${item.quantity} x ${formatPrintMoney(item.price)}`, formatPrintMoney(item.price * item.quantity)]]);
  }
  e.rule()
    .bold(true)
    .table(columns, [['TOTAL', formatPrintMoney(sale.total_amount)]])
    .bold(false);
  e.align('center').newline().line(design.footer).newline(2).raw(brandMarkRaster).newline();
  e.line('Aplikasi kasir terpercaya').raw([27, 100, 2]);
  return e.encode();
}

function encoderReport(): Uint8Array {
  const width = 32;
  const columns = [
    { width: 14, align: 'left' as const },
    { width: 18, align: 'right' as const },
  ];
  const e = new ReceiptPrinterEncoder({ language: 'esc-pos', columns: width, codepageMapping: 'epson' });
  e.initialize().align('center').bold(true).line(report.store_name).line(reportTitle(report)).bold(false);
  e.line(report.period.label).line(`Zona waktu: ${report.period.time_zone}`).align('left').rule();
  e.table(
    columns,
    reportTotalsRows(report).map(({ label, value }) => [label, value]),
  );
  e.rule().line('RINCIAN HARIAN');
  for (const day of report.daily) {
    e.newline().line(formatReportDay(day.date));
    e.table(columns, [
      ['Transaksi', formatReportNumber(day.transaction_count)],
      ['Pendapatan', formatPrintMoney(day.revenue)],
      ['Laba kotor', formatPrintMoney(day.profit)],
      ['Pengeluaran', formatPrintMoney(day.expenses)],
      ['Laba bersih', formatPrintMoney(day.profit - day.expenses)],
    ]);
  }
  e.rule()
    .line(`Dibuat: ${formatReportGeneratedAt(report)}`)
    .line(report.period.time_zone)
    .newline(3);
  e.raw([27, 100, 6]).cut();
  return e.encode();
}

const ours = {
  receipt: () => buildReceiptEscPos(sale, 'Toko Maju Jaya', { feedLines: 2, cutMode: 'none' }, design),
  report: () => buildReportEscPos(report, '58mm'),
};

/** Median milliseconds per call over batches of at least ~20 ms each. */
function measure(run: () => Uint8Array): number {
  let sink = 0;
  for (let i = 0; i < 50; i++) sink += run().length;
  let perBatch = 1;
  for (;;) {
    const start = performance.now();
    for (let i = 0; i < perBatch; i++) sink += run().length;
    if (performance.now() - start >= 20) break;
    perBatch *= 2;
  }
  const samples: number[] = [];
  for (let batch = 0; batch < 15; batch++) {
    const start = performance.now();
    for (let i = 0; i < perBatch; i++) sink += run().length;
    samples.push((performance.now() - start) / perBatch);
  }
  if (sink < 0) console.log(sink);
  samples.sort((a, b) => a - b);
  return samples[Math.floor(samples.length / 2)];
}

const coldStart = performance.now();
const coldReport = ours.report();
const coldMs = performance.now() - coldStart;

const rows = [
  {
    name: `receipt (${RECEIPT_ITEMS} items, 58 mm)`,
    ours: measure(ours.receipt),
    encoder: measure(encoderReceipt),
    bytes: ours.receipt().length,
  },
  { name: `report (${REPORT_DAYS} days, 58 mm)`, ours: measure(ours.report), encoder: measure(encoderReport), bytes: coldReport.length },
];

let missed = false;
console.log(`ESC/POS composition, Node ${process.version}`);
for (const row of rows) {
  const ratio = row.ours / row.encoder;
  if (ratio > 1) missed = true;
  console.log(
    `${row.name.padEnd(28)} ours ${row.ours.toFixed(4)} ms  encoder ${row.encoder.toFixed(4)} ms  ` +
      `ours/encoder ${ratio.toFixed(3)}  (${row.bytes} bytes)`,
  );
  benchRow({
    figure: `ESC/POS ${row.name}`,
    value: `${row.ours.toFixed(4)} ms`,
    reference: `${row.encoder.toFixed(4)} ms npm encoder`,
    ratio,
    goal: '≤ 1.0x',
    met: ratio <= 1,
  });
}
const reportMs = rows[1].ours;
if (reportMs >= REPORT_BUDGET_MS) missed = true;
console.log(`90-day report: ${reportMs.toFixed(3)} ms warm, ${coldMs.toFixed(3)} ms first call (budget ${REPORT_BUDGET_MS} ms)`);
budgetRow('ESC/POS 90-day report, warm', reportMs, REPORT_BUDGET_MS);
console.log(missed ? 'GOAL MISSED' : 'goals met');
if (missed) process.exitCode = 1;
