// Prints the admin's thermal report jobs in the background while the switch is on, a printer is connected and
// the page is visible. Renders nothing; every failure is swallowed (the server hears what became of a job).
import { useEffect, useRef } from 'react';
import { isReceiptPrinterConnected, loadPreferredPrinter } from '@/features/printing';
import { getSessionToken } from '@/lib/session/sessionToken';
import { isAiReportPrintingEnabled } from './printDevice';
import { runReportPrintPoll } from './reportPrintPoll';
import { useAdminPrintScope } from './useAdminPrintScope';
import { usePrintSignals } from './usePrintSignals';

export const POLL_INTERVAL_MS = 10_000;

const pageVisible = () => document.visibilityState === 'visible';
const printerReady = () => loadPreferredPrinter() !== null && isReceiptPrinterConnected();

export function AiReportPrintPoller() {
  const scope = useAdminPrintScope();
  const pollNow = useRef<(() => void) | null>(null);
  usePrintSignals(() => pollNow.current?.());
  const latestKey = useRef(scope.key);
  latestKey.current = scope.key;
  // Tried jobs and the running flag live as long as the poller: no job twice, never two polls at once.
  const attempted = useRef(new Set<string>());
  const running = useRef(false);

  const { storeId, userId, key } = scope;
  const active = key !== '' && isAiReportPrintingEnabled(storeId!, userId!) && printerReady() && pageVisible();
  // A new sign-in of the same user starts a new activation; the old one stops at its next check.
  const signIn = getSessionToken() ?? '';

  useEffect(() => {
    if (!active || !storeId || !userId) return;
    const controller = new AbortController();
    const token = signIn;
    const inScope = () =>
      !controller.signal.aborted &&
      latestKey.current === key &&
      (getSessionToken() ?? '') === token &&
      pageVisible() &&
      isAiReportPrintingEnabled(storeId, userId);
    const ready = () => inScope() && printerReady();
    const poll = () => {
      if (running.current || !ready()) return;
      running.current = true;
      void runReportPrintPoll({ storeId, userId, signal: controller.signal, inScope, ready, attempted: attempted.current }).finally(() => {
        running.current = false;
      });
    };
    pollNow.current = poll;
    poll();
    const timer = setInterval(poll, POLL_INTERVAL_MS);
    return () => {
      controller.abort();
      clearInterval(timer);
      if (pollNow.current === poll) pollNow.current = null;
    };
  }, [active, key, storeId, userId, signIn]);

  return null;
}
