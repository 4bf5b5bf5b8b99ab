// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildReportEscPos } from '@/features/printing/escpos/report';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { installFakeShell } from '@/features/printing/testSupport/fakeShell';
import { printerA, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import { printTransportState } from '@/features/printing/transports/transportState';
import { PRINT_DEVICE_KEY } from './printDevice';
import ReportPrintPage from './ReportPrintPage';
import { installFakePrintJobs, OTHER_STORE, printJob, STORE, USER, type FakePrintJobs } from './testSupport/fakePrintJobs';

const session = vi.hoisted(() => ({ token: 'token-a', userId: 'u-admin', storeId: '', role: 'admin' as string | null }));
vi.mock('@/lib/session/sessionToken', () => ({ getSessionToken: () => session.token }));
vi.mock('@/lib/api/authHeaders', () => ({ STORE_HEADER: 'X-Lumaro-Organization', authHeaders: async (extra: Record<string, string>) => ({ ...extra }) }));
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => ({ user: { id: session.userId }, loading: false }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ currentOrganization: { id: session.storeId }, loading: false }),
  useOrganizationRole: () => session.role,
}));

const DEVICE = '3b9f0c2e-5d7a-4e1b-9c8d-0a1b2c3d4e5f';
let api: FakePrintJobs;
let printed: number[][];

beforeEach(() => {
  resetPrinting();
  Object.assign(session, { token: 'token-a', userId: USER, storeId: STORE, role: 'admin' });
  api = installFakePrintJobs();
  printed = [];
  installFakeShell({ print_thermal: (args) => void printed.push((args as { data: number[] }).data) });
  localStorage.setItem(PRINT_DEVICE_KEY, DEVICE);
  savePreferredPrinter(printerA);
  printTransportState.nativeConnected = true;
});
afterEach(() => {
  cleanup();
  resetPrinting();
});

async function openPage(job: string, store = STORE) {
  const router = createMemoryRouter([{ path: '/laporan/cetak', element: <ReportPrintPage /> }], {
    initialEntries: [`/laporan/cetak?job=${job}&store=${store}`],
  });
  render(<RouterProvider router={router} />);
  await act(async () => undefined);
}

const settle = () => act(async () => undefined);
const printButton = () => screen.getByRole('button', { name: /Cetak laporan|Mengirim…/ });
const alertText = () => screen.queryByRole('alert')?.textContent ?? null;
const statusTexts = () => screen.getAllByRole('status').map((node) => node.textContent);
const jobCalls = () => api.calls.map((call) => `${call.method} ${call.path.replace(/^\/ai-connect\/print-jobs/, '')}`);

describe('ReportPrintPage', () => {
  it('shows the report and prints a thermal job once, completing it submitted', async () => {
    const job = printJob({ paper: '58mm' });
    api.jobs.push(job);
    await openPage(job.id);

    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Cetak laporan dari AI');
    expect(screen.getByText('Kertas: Thermal 58 mm')).toBeTruthy();
    const preview = screen.getByRole('region', { name: 'Pratinjau laporan' });
    expect(within(preview).getByRole('heading').textContent).toBe('Toko Maju Jaya');
    expect(within(preview).getByText('Laporan mingguan · Minggu 13 - 19 Okt 2026')).toBeTruthy();
    expect(within(preview).getByText('Produk terjual').nextSibling?.textContent).toBe('5.678');
    expect(within(preview).getByText('Laba bersih').nextSibling?.textContent).toBe('Rp 2.550.000');
    const rows = within(preview).getAllByRole('row').map((row) => row.textContent);
    expect(rows[0]).toBe('TanggalTransaksiPendapatanLabaPengeluaran');
    expect(rows[3]).toBe('2026-10-150Rp 0Rp 0Rp 1');
    expect(statusTexts()).toContain('Laporan siap. Periksa isinya lalu tekan Cetak laporan.');

    fireEvent.click(printButton());
    await settle();
    expect(printed).toEqual([Array.from(buildReportEscPos(job.report, '58mm'))]);
    expect(jobCalls()).toEqual([`GET /${job.id}`, `POST /${job.id}/claim`, `POST /${job.id}/complete`]);
    expect(api.completions()).toEqual([{ job: job.id, organization_id: STORE, device_id: DEVICE, status: 'submitted' }]);
    expect(statusTexts()).toContain(
      'Data diserahkan ke layanan cetak. Status ini bukan bukti bahwa kertas sudah keluar; periksa printer atau dialog cetak.',
    );
    expect(alertText()).toBeNull();
    expect((printButton() as HTMLButtonElement).disabled).toBe(true);
  });

  it('prints an A4 job through the page print dialog without a printer', async () => {
    savePreferredPrinter(null);
    printTransportState.nativeConnected = false;
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => setTimeout(() => callback(0), 0));
    const seen: string[] = [];
    window.print = () => {
      seen.push(document.getElementById('lumaro-print-root')?.textContent ?? '');
      window.dispatchEvent(new Event('afterprint'));
    };
    const job = printJob({ paper: 'a4' });
    api.jobs.push(job);
    await openPage(job.id);
    expect(screen.getByText('Kertas: A4 / PDF')).toBeTruthy();
    expect(screen.getByText('Tombol membuka dialog cetak perangkat. Pilih printer atau Simpan sebagai PDF.')).toBeTruthy();
    fireEvent.click(printButton());
    await waitFor(() => expect(api.completions()).toHaveLength(1));
    expect(seen).toHaveLength(1);
    expect(seen[0]).toContain('Toko Maju Jaya');
    expect(printed).toEqual([]);
    expect(api.completions()).toEqual([expect.objectContaining({ status: 'submitted' })]);
  });

  it.each([
    ['a job id that is no UUID', 'bukan-uuid', STORE, 'Tautan cetak tidak valid. Minta tautan baru dari AI.'],
    ['a store id that is no UUID', '6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f', '7', 'Tautan cetak tidak valid. Minta tautan baru dari AI.'],
    [
      'a link of another store',
      '6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f',
      OTHER_STORE,
      'Tautan ini untuk toko lain. Pilih toko yang sesuai di Lumaro lalu buka kembali tautan. Laporan tidak akan dikirim ke printer toko saat ini.',
    ],
  ])('loads nothing for %s', async (_, job, store, text) => {
    await openPage(job, store);
    expect(alertText()).toBe(text);
    expect(api.calls).toEqual([]);
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('waits for the admin before loading', async () => {
    session.role = 'user';
    await openPage(printJob().id);
    expect(screen.getByText('Menunggu akun dan akses admin toko…')).toBeTruthy();
    expect(api.calls).toEqual([]);
  });

  it.each([
    ['of another user', { user_id: 'u-other' }, 'Perintah cetak ini berasal dari akun atau toko lain.'],
    ['whose report is of another store', { report: { ...printJob().report, store_id: OTHER_STORE } }, 'Perintah cetak ini berasal dari akun atau toko lain.'],
    ['with an unknown paper', { paper: 'a5' }, 'Ukuran kertas laporan tidak valid.'],
    ['with a total given as text', { report: { ...printJob().report, totals: { ...printJob().report.totals, revenue: '1' as unknown as number } } }, 'Data laporan tidak valid.'],
  ])('shows no report for a job %s', async (_, change, text) => {
    const job = printJob(change);
    api.jobs.push(job);
    await openPage(job.id);
    expect(alertText()).toBe(`⚠ ${text}`);
    expect(screen.queryByRole('region', { name: 'Pratinjau laporan' })).toBeNull();
  });

  it.each([
    ['an expired job', { expires_at: new Date(Date.now() - 1000).toISOString() }, 'Perintah kedaluwarsa. Minta perintah cetak baru dari AI.'],
    ['a job without a readable expiry', { expires_at: 'nanti' }, 'Perintah kedaluwarsa. Minta perintah cetak baru dari AI.'],
    ['a claimed job', { status: 'claimed' }, 'Perintah sudah diambil perangkat cetak. Periksa printer sebelum membuat perintah baru.'],
    ['a failed job', { status: 'failed' }, 'Pengiriman gagal atau belum dapat dipastikan. Periksa printer sebelum meminta perintah cetak baru.'],
  ])('cannot print %s', async (_, change, status) => {
    const job = printJob(change);
    api.jobs.push(job);
    await openPage(job.id);
    expect(statusTexts()).toContain(status);
    expect((printButton() as HTMLButtonElement).disabled).toBe(true);
  });

  it('asks for a printer first and leaves the job pending for another try', async () => {
    printTransportState.nativeConnected = false;
    const job = printJob({ paper: '80mm' });
    api.jobs.push(job);
    await openPage(job.id);
    fireEvent.click(printButton());
    await settle();
    expect(alertText()).toBe('⚠ Hubungkan printer di Pengaturan → Printer struk, lalu kembali ke laporan ini.');
    expect(api.claims()).toEqual([]);
    printTransportState.nativeConnected = true;
    fireEvent.click(printButton());
    await settle();
    expect(api.completions()).toEqual([expect.objectContaining({ status: 'submitted' })]);
  });

  it.each([
    [
      'the printer refuses the bytes',
      () => installFakeShell({ print_thermal: () => Promise.reject('Printer lama merespons.') }),
      null,
      { status: 'failed', failure_reason: 'delivery_unknown' },
      'Pengiriman ke printer belum dapat dipastikan. Periksa kertas sebelum meminta perintah cetak baru; laporan tidak dicetak ulang otomatis.',
    ],
    [
      'the server does not record a printed job',
      () => undefined,
      'complete',
      { status: 'submitted' },
      'Data telah diserahkan ke layanan cetak, tetapi status server belum tersimpan. Periksa hasil cetak; perintah ini tidak akan dikirim ulang.',
    ],
    [
      'the server does not record an unprinted job',
      () => installFakeShell({ print_thermal: () => Promise.reject('x') }),
      'complete',
      { status: 'failed', failure_reason: 'delivery_unknown' },
      'Status pengiriman belum dapat dipastikan. Periksa printer sebelum meminta perintah cetak baru; perintah ini tidak akan dikirim ulang.',
    ],
  ])('tells when %s', async (_, setUp, failing, completion, text) => {
    setUp();
    const job = printJob();
    api.jobs.push(job);
    if (failing) api.intercept = (call) => (call.path.endsWith(`/${failing}`) ? new Response('{}', { status: 500 }) : undefined);
    await openPage(job.id);
    fireEvent.click(printButton());
    await settle();
    expect(api.completions()).toEqual([expect.objectContaining(completion)]);
    expect(alertText()).toBe(`⚠ ${text}`);
    expect((printButton() as HTMLButtonElement).disabled).toBe(true);
  });

  it('completes printer_unavailable when the printer goes during the claim', async () => {
    const job = printJob();
    api.jobs.push(job);
    api.intercept = (call) => {
      if (call.path.endsWith('/claim')) printTransportState.nativeConnected = false;
      return undefined;
    };
    await openPage(job.id);
    fireEvent.click(printButton());
    await settle();
    expect(printed).toEqual([]);
    expect(api.completions()).toEqual([expect.objectContaining({ status: 'failed', failure_reason: 'printer_unavailable' })]);
    expect(alertText()).toBe('⚠ Printer terputus sebelum pengiriman. Hubungkan printer dan minta perintah cetak baru dari AI.');
  });

  it('shows a claim taken by another device and the job as the server holds it after a reload', async () => {
    const job = printJob();
    api.jobs.push(job);
    await openPage(job.id);
    job.status = 'claimed';
    job.claimed_by = 'elsewhere';
    fireEvent.click(printButton());
    await settle();
    expect(alertText()).toBe('⚠ Perintah cetak sudah diambil perangkat lain atau sudah diproses. Muat ulang status.');
    expect(printed).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'Muat ulang status' }));
    await settle();
    expect(statusTexts()).toContain('Perintah sudah diambil perangkat cetak. Periksa printer sebelum membuat perintah baru.');
  });

  it('stops silently, leaving the job claimed, when the sign-in changes during the claim', async () => {
    const job = printJob();
    api.jobs.push(job);
    api.intercept = (call) => {
      if (call.path.endsWith('/claim')) session.token = 'token-b';
      return undefined;
    };
    await openPage(job.id);
    fireEvent.click(printButton());
    await settle();
    expect(printed).toEqual([]);
    expect(api.completions()).toEqual([]);
    expect(job.status).toBe('claimed');
    expect(alertText()).toBeNull();
  });
});
