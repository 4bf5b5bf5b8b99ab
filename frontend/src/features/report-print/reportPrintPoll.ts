// One poll of the background printer: the listed jobs printed one after another, each at most once per poller,
// with the scope checked after every wait so nothing is printed or completed for another store, user or sign-in.
import { isPrintJobInScope, printDeviceId } from './printDevice';
import { claimPrintJob, completePrintJob, listPrintJobs, type PrintFailureReason, type PrintJob } from './printJobs';
import { printSalesReport } from './printSalesReport';

export interface PollScope {
  storeId: string;
  userId: string;
  signal: AbortSignal;
  /** Same store, user, sign-in and visibility as at activation, with the switch still on. */
  inScope(): boolean;
  /** In scope, with a preferred printer and a connection believed open. */
  ready(): boolean;
  /** The jobs this poller has tried, whatever came of them. */
  attempted: Set<string>;
}

function isExpired(job: PrintJob): boolean {
  const expires = Date.parse(job.expires_at);
  return Number.isNaN(expires) || expires <= Date.now();
}

function worthClaiming(job: PrintJob, scope: PollScope): boolean {
  return (
    job?.status === 'pending' &&
    job.paper !== 'a4' &&
    !scope.attempted.has(job.id) &&
    isPrintJobInScope(job, scope.storeId, scope.userId) &&
    !isExpired(job)
  );
}

function claimedHere(claimed: PrintJob, jobId: string, deviceId: string, scope: PollScope): boolean {
  return (
    claimed.id === jobId &&
    claimed.status === 'claimed' &&
    claimed.claimed_by === deviceId &&
    claimed.paper !== 'a4' &&
    isPrintJobInScope(claimed, scope.storeId, scope.userId)
  );
}

async function completeQuietly(job: PrintJob, deviceId: string, scope: PollScope, failure: PrintFailureReason | null): Promise<void> {
  try {
    await completePrintJob(job.id, scope.storeId, deviceId, failure ? 'failed' : 'submitted', failure, scope.signal);
  } catch {
    // the server keeps the job claimed; this device never prints it again
  }
}

export async function runReportPrintPoll(scope: PollScope): Promise<void> {
  let jobs: PrintJob[];
  try {
    jobs = await listPrintJobs(scope.storeId, scope.signal);
  } catch {
    return;
  }
  for (const job of jobs) {
    if (!scope.ready()) return;
    if (!worthClaiming(job, scope)) continue;
    const deviceId = printDeviceId();
    scope.attempted.add(job.id);
    let claimed: PrintJob;
    try {
      claimed = await claimPrintJob(job.id, scope.storeId, deviceId, scope.signal);
    } catch {
      continue;
    }
    if (!scope.inScope()) return;
    if (!claimedHere(claimed, job.id, deviceId, scope)) continue;
    if (!scope.ready()) {
      await completeQuietly(claimed, deviceId, scope, 'printer_unavailable');
      continue;
    }
    let printed = false;
    try {
      await printSalesReport(claimed.report, { paper: claimed.paper }, scope.signal, scope.ready);
      printed = true;
    } catch {
      // not printed, or not known to be: reported as such, never retried
    }
    if (!scope.inScope()) return;
    await completeQuietly(claimed, deviceId, scope, printed ? null : 'delivery_unknown');
  }
}
