// Report print jobs: the sales report and the paper it is for, waiting for one device to claim and print it.
import { randomUUID } from 'node:crypto';
import type Database from 'better-sqlite3';

export const PAPERS = ['58mm', '80mm', 'a4'] as const;
export type Paper = (typeof PAPERS)[number];
// A job left unprinted this long is no longer printed (the report would be stale).
export const PRINT_JOB_TTL_MS = 30 * 60_000;
// The most jobs one list answers, newest first.
export const PRINT_JOB_LIST_LIMIT = 50;
export const FAILURE_REASONS = ['printer_unavailable', 'delivery_unknown'] as const;
export type FailureReason = (typeof FAILURE_REASONS)[number];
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
  failure_reason: FailureReason | null;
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
  return row ? fromRow(row) : null;
}

// The caller's jobs in one store, newest first; `thermalOnly` leaves out the A4 ones (printed from the page only).
export function listPrintJobs(db: Database.Database, scope: JobScope, thermalOnly: boolean): PrintJob[] {
  const rows = db
    .prepare(
      `SELECT * FROM ai_print_jobs WHERE organization_id = ? AND user_id = ? ${thermalOnly ? "AND paper <> 'a4'" : ''}
       ORDER BY created_at DESC, id LIMIT ?`,
    )
    .all(scope.organizationId, scope.userId, PRINT_JOB_LIST_LIMIT) as JobRow[];
  return rows.map(fromRow);
}

export interface JobScope {
  organizationId: string;
  userId: string;
}

// A job of this store and user, or null: another's job is answered as if it did not exist.
export function findPrintJob(db: Database.Database, id: string, scope: JobScope): PrintJob | null {
  const job = loadPrintJob(db, id);
  return job && job.organization_id === scope.organizationId && job.user_id === scope.userId ? job : null;
}

export type ClaimOutcome = { job: PrintJob } | { refused: 'not_found' | 'expired' | 'taken' };

// The one claim of a pending job: decided and written in one transaction, so of two devices only one wins.
export function claimPrintJob(db: Database.Database, id: string, scope: JobScope, deviceId: string, now: Date): ClaimOutcome {
  return db.transaction((): ClaimOutcome => {
    const job = findPrintJob(db, id, scope);
    if (!job) return { refused: 'not_found' };
    if (job.status !== 'pending') return { refused: 'taken' };
    if (Date.parse(job.expires_at) <= now.getTime()) return { refused: 'expired' };
    db.prepare(`UPDATE ai_print_jobs SET status = 'claimed', claimed_by = ? WHERE id = ? AND status = 'pending'`).run(deviceId, id);
    return { job: loadPrintJob(db, id)! };
  }).immediate();
}

export type CompleteOutcome = { job: PrintJob } | { refused: 'not_found' | 'not_claimed' };

// Only the device that claimed a job reports how it ended, once.
export function completePrintJob(
  db: Database.Database,
  id: string,
  scope: JobScope,
  end: { deviceId: string; status: 'submitted' | 'failed'; failureReason: FailureReason | null },
): CompleteOutcome {
  return db.transaction((): CompleteOutcome => {
    const job = findPrintJob(db, id, scope);
    if (!job) return { refused: 'not_found' };
    if (job.status !== 'claimed' || job.claimed_by !== end.deviceId) return { refused: 'not_claimed' };
    db.prepare(`UPDATE ai_print_jobs SET status = ?, failure_reason = ? WHERE id = ? AND status = 'claimed'`).run(
      end.status,
      end.status === 'failed' ? end.failureReason : null,
      id,
    );
    return { job: loadPrintJob(db, id)! };
  }).immediate();
}

function fromRow(row: JobRow): PrintJob {
  return { ...row, report: JSON.parse(row.report) as SalesReport };
}

// The in-app page that prints a job, built from the ids alone.
export function printPageUrl(job: Pick<PrintJob, 'id' | 'organization_id'>): string {
  return `${PRINT_PAGE_PATH}?${new URLSearchParams({ job: job.id, store: job.organization_id })}`;
}
