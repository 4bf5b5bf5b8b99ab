// This device's print identity, the per-store-and-user switch of AI report printing, and whose job a job is.
import type { PrintJob } from './printJobs';

export const PRINT_DEVICE_KEY = 'lumaro.ai-report-printer.device.v1';
export const PRINTING_ENABLED_KEY = 'lumaro.ai-report-printer.enabled.v1';
export const AI_REPORT_PRINT_CHANGED_EVENT = 'lumaro:ai-report-print-changed';

// A UUID of versions 1 to 5 with the standard variant: what the API issues.
const STRICT_UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;

export function isUuid(value: unknown): value is string {
  return typeof value === 'string' && STRICT_UUID.test(value);
}

export function isPrintJobInScope(job: PrintJob | null | undefined, storeId: string, userId: string): job is PrintJob {
  if (!job || typeof job !== 'object') return false;
  return job.organization_id === storeId && job.report?.store_id === storeId && job.user_id === userId;
}

/** The stored device id, or a new one stored in place of a missing or damaged one. */
export function printDeviceId(): string {
  let stored: string | null = null;
  try {
    stored = localStorage.getItem(PRINT_DEVICE_KEY);
  } catch {
    // unreadable storage: a fresh id for this claim
  }
  if (isUuid(stored)) return stored;
  const fresh = crypto.randomUUID();
  try {
    localStorage.setItem(PRINT_DEVICE_KEY, fresh);
  } catch {
    // not kept: the id still serves this claim
  }
  return fresh;
}

function switchKey(storeId: string, userId: string): string {
  return `${PRINTING_ENABLED_KEY}:${storeId}:${userId}`;
}

export function isAiReportPrintingEnabled(storeId: string, userId: string): boolean {
  try {
    return localStorage.getItem(switchKey(storeId, userId)) === 'true';
  } catch {
    return false;
  }
}

/** A storage failure reaches the caller, which tells the user. */
export function setAiReportPrintingEnabled(storeId: string, userId: string, on: boolean): void {
  localStorage.setItem(switchKey(storeId, userId), on ? 'true' : 'false');
  window.dispatchEvent(new Event(AI_REPORT_PRINT_CHANGED_EVENT));
}
