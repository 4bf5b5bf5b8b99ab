// The report print page's state: the job of the link loaded for the current admin and store, and its one
// print per visit (claim, print, complete), stopped silently when the store, user, sign-in or load changes.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useSearchParams } from 'react-router';
import { isReceiptPrinterConnected, loadPreferredPrinter, reportHtmlDocument, type ReportPaper } from '@/features/printing';
import { getSessionToken } from '@/lib/session/sessionToken';
import { isPrintJobInScope, isUuid, printDeviceId } from './printDevice';
import { claimPrintJob, completePrintJob, getPrintJob, type PrintFailureReason, type PrintJob } from './printJobs';
import { printSalesReport } from './printSalesReport';
import * as text from './reportPrintTexts';
import { useAdminPrintScope } from './useAdminPrintScope';

export type PageView = 'invalid' | 'waiting' | 'other-store' | 'job';

const printerReady = () => loadPreferredPrinter() !== null && isReceiptPrinterConnected();
const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

export function isJobExpired(job: PrintJob, now = Date.now()): boolean {
  const expires = Date.parse(job.expires_at);
  return Number.isNaN(expires) || expires <= now;
}

export function useReportPrintPage() {
  const [query] = useSearchParams();
  const jobId = query.get('job') ?? '';
  const linkStore = query.get('store') ?? '';
  const valid = isUuid(jobId) && isUuid(linkStore);
  const scope = useAdminPrintScope();
  const matches = scope.storeId === linkStore;
  const key = scope.ready ? `${scope.storeId}:${scope.userId}:${jobId}:${linkStore}` : '';

  const [job, setJob] = useState<PrintJob | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const [sending, setSending] = useState(false);
  const [reloads, setReloads] = useState(0);
  // Jobs this visit tried to print: each at most once, whatever came of it.
  const attempted = useRef(new Set<string>());
  const load = useRef<{ controller: AbortController; key: string } | null>(null);
  const latestKey = useRef(key);
  latestKey.current = key;

  useEffect(() => {
    const controller = new AbortController();
    load.current?.controller.abort();
    load.current = { controller, key };
    setJob(null);
    setError(null);
    setLoading(false);
    setSending(false);
    if (!scope.ready || !matches || !valid || !scope.userId) return () => controller.abort();
    const userId = scope.userId;
    setLoading(true);
    getPrintJob(jobId, linkStore, controller.signal)
      .then((loaded) => {
        if (controller.signal.aborted) return;
        if (!isPrintJobInScope(loaded, linkStore, userId)) throw new Error(text.JOB_OTHER_SCOPE);
        reportHtmlDocument(loaded.report, loaded.paper as ReportPaper);
        setJob(loaded);
      })
      .catch((failure: unknown) => {
        if (!controller.signal.aborted) setError(messageOf(failure, text.LOAD_FAILED));
      })
      .finally(() => {
        if (!controller.signal.aborted) setLoading(false);
      });
    return () => controller.abort();
  }, [key, scope.ready, scope.userId, matches, valid, jobId, linkStore, reloads]);

  const print = useCallback(async () => {
    const current = load.current;
    const userId = scope.userId;
    if (!job || !current || !userId || sending || loading || attempted.current.has(job.id)) return;
    if (job.status !== 'pending' || isJobExpired(job) || !scope.ready || !matches || current.key !== latestKey.current) return;
    const token = getSessionToken() ?? '';
    const isCurrent = () => !current.controller.signal.aborted && latestKey.current === current.key && (getSessionToken() ?? '') === token;
    const thermal = job.paper !== 'a4';
    if (thermal && !printerReady()) {
      setError(text.CONNECT_PRINTER);
      return;
    }
    attempted.current.add(job.id);
    setSending(true);
    setError(null);
    try {
      const deviceId = printDeviceId();
      const claimed = await claimPrintJob(job.id, linkStore, deviceId, current.controller.signal);
      if (!isCurrent()) return;
      setJob(claimed);
      if (claimed.status !== 'claimed' || claimed.claimed_by !== deviceId || !isPrintJobInScope(claimed, linkStore, userId)) {
        throw new Error(text.CLAIM_UNVERIFIED);
      }
      let reason: PrintFailureReason | null = null;
      if (thermal && !printerReady()) reason = 'printer_unavailable';
      else {
        try {
          const guard = () => isCurrent() && (!thermal || printerReady());
          await printSalesReport(claimed.report, { paper: claimed.paper }, current.controller.signal, guard);
        } catch {
          reason = 'delivery_unknown';
        }
      }
      if (!isCurrent()) return;
      let completed: PrintJob | null = null;
      try {
        const answer = await completePrintJob(job.id, linkStore, deviceId, reason ? 'failed' : 'submitted', reason, current.controller.signal);
        if (isPrintJobInScope(answer, linkStore, userId)) completed = answer;
      } catch {
        // reported below as a completion the server did not record
      }
      if (!isCurrent()) return;
      if (!completed) {
        setError(reason ? text.NOT_PRINTED_NOT_RECORDED : text.PRINTED_NOT_RECORDED);
        return;
      }
      setJob(completed);
      if (reason) setError(reason === 'printer_unavailable' ? text.PRINTER_LOST : text.DELIVERY_UNKNOWN);
    } catch (failure) {
      if (isCurrent()) setError(messageOf(failure, text.PRINT_UNCERTAIN));
    } finally {
      if (isCurrent()) setSending(false);
    }
  }, [job, scope.userId, scope.ready, sending, loading, matches, linkStore]);

  const view: PageView = !valid ? 'invalid' : !scope.ready ? 'waiting' : !matches ? 'other-store' : 'job';
  return {
    view,
    job,
    error,
    loading,
    sending,
    expired: job ? isJobExpired(job) : false,
    attempted: job ? attempted.current.has(job.id) : false,
    print,
    reload: () => setReloads((n) => n + 1),
  };
}
