// Report print jobs: the sales report and the paper it is for, waiting for one device to claim and print it.
import { randomUUID } from 'node:crypto';
import type Database from 'better-sqlite3';

export const PAPERS = ['58mm', '80mm', 'a4'] as const;
export type Paper = (typeof PAPERS)[number];
// A job left unprinted this long is no longer printed (the report would be stale).
export const PRINT_JOB_TTL_MS = 24 * 3_600_000;
export const PRINT_PAGE_PATH = '/laporan/cetak';

export interface SalesReport {
  store_id: string;
  store_name: string;
  period: { kind: 'weekly' | 'monthly'; reference_date: string; label: string; start_date: string; end_date: string; time_zone: string };
  generated_at: string;
  totals: { transaction_count: number; items_sold: number; revenue: number; profit: number; expenses: number; net_profit: number };
  daily: { date: string; transaction_count: number; revenue: number; profit: number; expenses: number }[];
}

export interface PrintJob {
  id: string;
  status: 'pending' | 'claimed' | 'submitted' | 'failed';
  paper: Paper;
  organization_id: string;
  user_id: string;
  claimed_by: string | null;
  created_at: string;
  expires_at: string;
  report: SalesReport;
}

interface JobRow extends Omit<PrintJob, 'report'> {
  report: string;
}

export function createPrintJob(
  db: Database.Database,
  job: { organizationId: string; userId: string; paper: Paper; report: SalesReport; now: Date },
): PrintJob {
  const id = randomUUID();
  const createdAt = job.now.toISOString();
  const expiresAt = new Date(job.now.getTime() + PRINT_JOB_TTL_MS).toISOString();
  db.prepare(
    `INSERT INTO ai_print_jobs (id, organization_id, user_id, status, paper, report, created_at, expires_at)
     VALUES (?, ?, ?, 'pending', ?, ?, ?, ?)`,
  ).run(id, job.organizationId, job.userId, job.paper, JSON.stringify(job.report), createdAt, expiresAt);
  return loadPrintJob(db, id)!;
}

export function loadPrintJob(db: Database.Database, id: string): PrintJob | null {
  const row = db.prepare('SELECT * FROM ai_print_jobs WHERE id = ?').get(id) as JobRow | undefined;
  return row ? { ...row, report: JSON.parse(row.report) as SalesReport } : null;
}

// The in-app page that prints a job, built from the ids alone.
export function printPageUrl(job: Pick<PrintJob, 'id' | 'organization_id'>): string {
  return `${PRINT_PAGE_PATH}?${new URLSearchParams({ job: job.id, store: job.organization_id })}`;
}
