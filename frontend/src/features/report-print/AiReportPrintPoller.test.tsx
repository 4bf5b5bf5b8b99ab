// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildReportEscPos } from '@/features/printing/escpos/report';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { installFakeShell, type FakeShell } from '@/features/printing/testSupport/fakeShell';
import { printerA, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import { printTransportState } from '@/features/printing/transports/transportState';
import { AiReportPrintPoller, POLL_INTERVAL_MS } from './AiReportPrintPoller';
import { PRINT_DEVICE_KEY, setAiReportPrintingEnabled } from './printDevice';
import { installFakePrintJobs, OTHER_STORE, printJob, STORE, USER, type FakePrintJobs } from './testSupport/fakePrintJobs';

const session = vi.hoisted(() => ({ token: 'token-a', userId: 'u-admin', storeId: '', role: 'admin' }));
vi.mock('@/lib/session/sessionToken', () => ({ getSessionToken: () => session.token }));
vi.mock('@/lib/api/authHeaders', () => ({ STORE_HEADER: 'X-Lumaro-Organization', authHeaders: async (extra: Record<string, string>) => ({ ...extra }) }));
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => ({ user: { id: session.userId }, loading: false }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ currentOrganization: { id: session.storeId }, loading: false }),
  useOrganizationRole: () => session.role,
}));

const DEVICE = '3b9f0c2e-5d7a-4e1b-9c8d-0a1b2c3d4e5f';
let api: FakePrintJobs;
let shell: FakeShell;
let printed: number[][];
// Holds print_thermal until the test lets it go, to act while a print is under way.
let holdPrint: { release: () => void } | null;

function setVisibility(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
  document.dispatchEvent(new Event('visibilitychange'));
}

beforeEach(() => {
  resetPrinting();
  vi.useFakeTimers();
  Object.assign(session, { token: 'token-a', userId: USER, storeId: STORE, role: 'admin' });
  setVisibility('visible');
  api = installFakePrintJobs();
  printed = [];
  holdPrint = null;
  shell = installFakeShell({
    print_thermal: (args) => {
      const bytes = (args as { data: number[] }).data;
      if (!holdPrint) return void printed.push(bytes);
      return new Promise<void>((resolve) => {
        holdPrint = {
          release: () => {
            printed.push(bytes);
            resolve();
          },
        };
      });
    },
  });
  localStorage.setItem(PRINT_DEVICE_KEY, DEVICE);
  savePreferredPrinter(printerA);
  printTransportState.nativeConnected = true;
  setAiReportPrintingEnabled(STORE, USER, true);
});
afterEach(() => {
  cleanup();
  resetPrinting();
});

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const nextPoll = () => act(() => vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS));
const lists = () => api.calls.filter((call) => call.method === 'GET').length;
const statusOf = (id: string) => api.jobs.find((job) => job.id === id)!.status;

async function startPoller() {
  render(<AiReportPrintPoller />);
  await settle();
}

describe('AiReportPrintPoller', () => {
  it('prints a pending thermal job once, as the report layout, and completes it submitted', async () => {
    const job = printJob({ paper: '80mm' });
    api.jobs.push(job);
    await startPoller();

    expect(printed).toEqual([Array.from(buildReportEscPos(job.report, '80mm'))]);
    expect(api.completions()).toEqual([{ job: job.id, organization_id: STORE, device_id: DEVICE, status: 'submitted' }]);
    const listing = api.calls[0];
    expect(listing.query.get('organization_id')).toBe(STORE);
    expect(listing.query.get('delivery')).toBe('thermal');
    expect(listing.headers['x-lumaro-organization']).toBe(STORE);

    // Later polls find it done and never claim it again.
    job.status = 'pending';
    await nextPoll();
    expect(lists()).toBe(2);
    expect(api.claims()).toEqual([job.id]);
    expect(printed).toHaveLength(1);
  });

  it.each([
    ['an A4 job', () => printJob({ paper: 'a4' })],
    ['an expired job', () => printJob({ expires_at: new Date(Date.now() - 1).toISOString() })],
    ['a job without a readable expiry', () => printJob({ expires_at: 'besok' })],
    ['a job of another store', () => printJob({ organization_id: OTHER_STORE })],
    ['a report of another store', () => printJob({ report: { ...printJob().report, store_id: OTHER_STORE } })],
    ['a job of another user', () => printJob({ user_id: 'u-other' })],
    ['a claimed job', () => printJob({ status: 'claimed', claimed_by: 'elsewhere' })],
  ])('never claims %s, and goes on to the next job', async (_, skipped) => {
    const other = skipped();
    const good = printJob();
    api.jobs.push(other, good);
    await startPoller();
    expect(api.claims()).toEqual([good.id]);
    expect(statusOf(other.id)).toBe(other.status);
    expect(printed).toHaveLength(1);
  });

  it('moves on after a 409 claim and never tries that job again while it runs', async () => {
    const taken = printJob();
    const free = printJob();
    api.jobs.push(taken, free);
    api.intercept = (call) =>
      call.path.endsWith(`${taken.id}/claim`) ? new Response(JSON.stringify({ error: 'x' }), { status: 409 }) : undefined;
    await startPoller();
    expect(api.claims()).toEqual([taken.id, free.id]);
    await nextPoll();
    await nextPoll();
    expect(lists()).toBe(3);
    expect(api.claims()).toEqual([taken.id, free.id]);
    expect(printed).toHaveLength(1);
  });

  it.each([
    ['another device', { claimed_by: 'elsewhere' }],
    ['status pending', { status: 'pending' }],
    ['A4 paper', { paper: 'a4' }],
    ['another store', { organization_id: OTHER_STORE }],
  ])('neither prints nor completes a claim answered for %s', async (_, answer) => {
    const job = printJob();
    api.jobs.push(job);
    api.intercept = (call) =>
      call.path.endsWith('/claim')
        ? new Response(JSON.stringify({ job: { ...job, status: 'claimed', claimed_by: DEVICE, ...answer } }), { status: 200 })
        : undefined;
    await startPoller();
    expect(printed).toEqual([]);
    expect(api.completions()).toEqual([]);
  });

  it('completes failed with printer_unavailable when the printer goes between the claim and the print', async () => {
    const job = printJob();
    api.jobs.push(job);
    api.intercept = (call) => {
      if (call.path.endsWith('/claim')) printTransportState.nativeConnected = false;
      return undefined;
    };
    await startPoller();
    expect(printed).toEqual([]);
    expect(api.completions()).toEqual([
      { job: job.id, organization_id: STORE, device_id: DEVICE, status: 'failed', failure_reason: 'printer_unavailable' },
    ]);
  });

  it('completes failed with delivery_unknown when the printer refuses the bytes', async () => {
    const job = printJob();
    api.jobs.push(job);
    shell.answer('print_thermal', () => {
      throw 'Gagal mengirim struk ke printer: I/O error';
    });
    await startPoller();
    expect(api.completions()).toEqual([
      { job: job.id, organization_id: STORE, device_id: DEVICE, status: 'failed', failure_reason: 'delivery_unknown' },
    ]);
  });

  it('replaces a damaged device id before claiming with it', async () => {
    localStorage.setItem(PRINT_DEVICE_KEY, 'not-a-uuid');
    api.jobs.push(printJob());
    await startPoller();
    const stored = localStorage.getItem(PRINT_DEVICE_KEY)!;
    expect(stored).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(api.completions()).toEqual([expect.objectContaining({ device_id: stored, status: 'submitted' })]);
  });

  it('stops polling while the page is hidden and polls at once when it is shown', async () => {
    await startPoller();
    expect(lists()).toBe(1);
    act(() => setVisibility('hidden'));
    await nextPoll();
    await nextPoll();
    expect(lists()).toBe(1);
    api.jobs.push(printJob());
    act(() => setVisibility('visible'));
    await settle();
    expect(lists()).toBe(2);
    expect(printed).toHaveLength(1);
  });

  it.each([
    ['the switch is off', () => setAiReportPrintingEnabled(STORE, USER, false)],
    ['no printer is preferred', () => savePreferredPrinter(null)],
    ['no connection is believed open', () => void (printTransportState.nativeConnected = false)],
    ['the user is no admin', () => void (session.role = 'user')],
  ])('does not poll while %s', async (_, change) => {
    change();
    api.jobs.push(printJob());
    await startPoller();
    await nextPoll();
    expect(lists()).toBe(0);
  });

  it.each([
    ['the store', () => void (session.storeId = OTHER_STORE)],
    ['the user', () => void (session.userId = 'u-other')],
    ['the sign-in token', () => void (session.token = 'token-b')],
  ])('leaves a job claimed when %s changes during its print', async (_, change) => {
    const job = printJob();
    const next = printJob();
    api.jobs.push(job, next);
    holdPrint = { release: () => undefined };
    const view = render(<AiReportPrintPoller />);
    await settle();
    expect(api.claims()).toEqual([job.id]);
    change();
    view.rerender(<AiReportPrintPoller />);
    holdPrint!.release();
    await settle();
    expect(api.completions()).toEqual([]);
    expect(statusOf(job.id)).toBe('claimed');
    expect(api.claims()).toEqual([job.id]);
  });

  it('polls again at once for a new sign-in of the same user, and prints what that sign-in finds', async () => {
    const view = render(<AiReportPrintPoller />);
    await settle();
    expect(lists()).toBe(1);
    session.token = 'token-b';
    api.jobs.push(printJob());
    view.rerender(<AiReportPrintPoller />);
    await settle();
    expect(lists()).toBe(2);
    expect(printed).toHaveLength(1);
  });

  it('prints the jobs of one list one after another', async () => {
    const first = printJob();
    const second = printJob();
    api.jobs.push(first, second);
    holdPrint = { release: () => undefined };
    await startPoller();
    expect(api.claims()).toEqual([first.id]);
    await nextPoll();
    expect(lists()).toBe(1);
    holdPrint!.release();
    holdPrint = null;
    await settle();
    expect(api.claims()).toEqual([first.id, second.id]);
    expect(api.completions().map((done) => done.job)).toEqual([first.id, second.id]);
  });
});
