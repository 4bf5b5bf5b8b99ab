// The print-job client: every request to the API's report print jobs, with the texts of its failures.
import { apiFetch, apiUrlTrimmed } from '@/lib/api/api';
import { authHeaders, STORE_HEADER } from '@/lib/api/authHeaders';
import type { PrintableSalesReport, ReportPaper } from '@/features/printing';

export const PRINT_JOBS_PATH = '/ai-connect/print-jobs';
// A request of this client never waits longer than this for its answer.
export const PRINT_JOB_REQUEST_MS = 15_000;
// The poller looks at no more than this many jobs per list.
export const PRINT_JOB_LIST_LIMIT = 20;

export const PRINT_JOB_TAKEN = 'Perintah cetak sudah diambil perangkat lain atau sudah diproses. Muat ulang status.';
export const PRINT_JOB_SESSION_ENDED = 'Sesi berakhir. Masuk kembali untuk mencetak laporan.';
export const PRINT_JOB_NOT_ADMIN = 'Akun ini tidak memiliki akses admin ke laporan toko ini.';
export const PRINT_JOB_EXPIRED = 'Perintah cetak kedaluwarsa. Minta laporan baru dari AI.';
export const PRINT_JOB_FAILED = 'Perintah cetak belum dapat dimuat. Coba lagi.';
export const PRINT_JOB_LIST_INVALID = 'Daftar perintah cetak tidak valid.';
export const PRINT_JOB_ID_MISMATCH = 'Identitas perintah cetak tidak sesuai.';

const STATUS_TEXTS: Readonly<Record<number, string>> = {
  409: PRINT_JOB_TAKEN,
  401: PRINT_JOB_SESSION_ENDED,
  403: PRINT_JOB_NOT_ADMIN,
  410: PRINT_JOB_EXPIRED,
};

export type PrintJobStatus = 'pending' | 'claimed' | 'submitted' | 'failed';
export type PrintFailureReason = 'printer_unavailable' | 'delivery_unknown';

/** A job as the API answers it; its fields are checked where they are used, never trusted. */
export interface PrintJob {
  id: string;
  status: PrintJobStatus | string;
  paper: ReportPaper | string;
  organization_id: string;
  user_id: string;
  claimed_by: string | null;
  expires_at: string;
  report: PrintableSalesReport;
}

async function failureText(response: Response): Promise<string> {
  const known = STATUS_TEXTS[response.status];
  if (known) return known;
  try {
    const body = (await response.json()) as { error?: unknown } | null;
    if (typeof body?.error === 'string' && body.error.trim() !== '') return body.error;
  } catch {
    // not JSON: the general text
  }
  return PRINT_JOB_FAILED;
}

/** The one road of every print-job request: the API's headers for the store, a 15 s limit, the status texts. */
export async function printJobsRequest<T>(suffix: string, storeId: string, signal?: AbortSignal | null, body?: unknown): Promise<T> {
  const controller = new AbortController();
  const abort = () => controller.abort(signal?.reason);
  if (signal?.aborted) abort();
  else signal?.addEventListener('abort', abort, { once: true });
  const timer = setTimeout(() => controller.abort(), PRINT_JOB_REQUEST_MS);
  try {
    const headers = await authHeaders(body === undefined ? { Accept: 'application/json' } : { Accept: 'application/json', 'Content-Type': 'application/json' });
    controller.signal.throwIfAborted();
    for (const name of Object.keys(headers)) if (name.toLowerCase() === STORE_HEADER.toLowerCase()) delete headers[name];
    headers[STORE_HEADER] = storeId;
    const response = await apiFetch(apiUrlTrimmed(PRINT_JOBS_PATH + suffix), {
      method: body === undefined ? 'GET' : 'POST',
      headers,
      credentials: 'include',
      cache: 'no-store',
      signal: controller.signal,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok) throw new Error(await failureText(response));
    return (await response.json()) as T;
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', abort);
  }
}

function jobPath(jobId: string, action = ''): string {
  return `/${encodeURIComponent(jobId)}${action}`;
}

function theJob(answer: { job?: unknown } | null, jobId: string): PrintJob {
  const job = answer?.job as PrintJob | null | undefined;
  if (!job || typeof job !== 'object' || job.id !== jobId) throw new Error(PRINT_JOB_ID_MISMATCH);
  return job;
}

export async function listPrintJobs(storeId: string, signal?: AbortSignal | null): Promise<PrintJob[]> {
  const query = new URLSearchParams({ organization_id: storeId, delivery: 'thermal' });
  const answer = await printJobsRequest<{ jobs?: unknown } | null>(`?${query}`, storeId, signal);
  if (!Array.isArray(answer?.jobs)) throw new Error(PRINT_JOB_LIST_INVALID);
  return (answer.jobs as PrintJob[]).slice(0, PRINT_JOB_LIST_LIMIT);
}

export async function getPrintJob(jobId: string, storeId: string, signal?: AbortSignal | null): Promise<PrintJob> {
  const query = new URLSearchParams({ organization_id: storeId });
  return theJob(await printJobsRequest(`${jobPath(jobId)}?${query}`, storeId, signal), jobId);
}

export async function claimPrintJob(jobId: string, storeId: string, deviceId: string, signal?: AbortSignal | null): Promise<PrintJob> {
  const body = { organization_id: storeId, device_id: deviceId };
  return theJob(await printJobsRequest(jobPath(jobId, '/claim'), storeId, signal, body), jobId);
}

export async function completePrintJob(
  jobId: string,
  storeId: string,
  deviceId: string,
  status: 'submitted' | 'failed',
  failureReason?: PrintFailureReason | null,
  signal?: AbortSignal | null,
): Promise<PrintJob> {
  const body = { organization_id: storeId, device_id: deviceId, status, ...(failureReason ? { failure_reason: failureReason } : {}) };
  return theJob(await printJobsRequest(jobPath(jobId, '/complete'), storeId, signal, body), jobId);
}
