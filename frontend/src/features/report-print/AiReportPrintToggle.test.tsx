// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { printerA, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import { printTransportState } from '@/features/printing/transports/transportState';
import { AiReportPrintToggle } from './AiReportPrintToggle';
import { AI_REPORT_PRINT_CHANGED_EVENT, isAiReportPrintingEnabled, setAiReportPrintingEnabled } from './printDevice';

const session = vi.hoisted(() => ({ userId: 'u1', storeId: 's1', role: 'admin' as string | null }));
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => ({ user: { id: session.userId }, loading: false }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ currentOrganization: { id: session.storeId }, loading: false }),
  useOrganizationRole: () => session.role,
}));

const LABEL = 'Terima perintah cetak dari AI di perangkat ini';
const NO_PRINTER = 'Hubungkan printer terlebih dahulu. Penerimaan berhenti saat printer terputus.';
const box = () => screen.getByRole('checkbox', { name: LABEL }) as HTMLInputElement;

beforeEach(() => {
  resetPrinting();
  Object.assign(session, { userId: 'u1', storeId: 's1', role: 'admin' });
});
afterEach(() => {
  cleanup();
  resetPrinting();
  vi.restoreAllMocks();
});

function connectPrinter() {
  printTransportState.nativeConnected = true;
  savePreferredPrinter(printerA);
}

describe('AiReportPrintToggle', () => {
  it('switches on with a connected printer, for this store and user only, and tells the page', async () => {
    connectPrinter();
    const changes = vi.fn();
    window.addEventListener(AI_REPORT_PRINT_CHANGED_EVENT, changes);
    render(<AiReportPrintToggle />);
    expect(box().checked).toBe(false);
    expect(screen.queryByText(NO_PRINTER)).toBeNull();
    fireEvent.click(box());
    expect(box().checked).toBe(true);
    expect(localStorage.getItem('lumaro.ai-report-printer.enabled.v1:s1:u1')).toBe('true');
    expect(isAiReportPrintingEnabled('s1', 'u2')).toBe(false);
    expect(changes).toHaveBeenCalledTimes(1);
    window.removeEventListener(AI_REPORT_PRINT_CHANGED_EVENT, changes);
  });

  it('cannot be switched on without a printer, but off at any time', async () => {
    render(<AiReportPrintToggle />);
    expect(box().disabled).toBe(true);
    expect(screen.getByText(NO_PRINTER)).toBeTruthy();
    act(() => setAiReportPrintingEnabled('s1', 'u1', true));
    expect(box().checked).toBe(true);
    expect(box().disabled).toBe(false);
    fireEvent.click(box());
    expect(box().checked).toBe(false);
    expect(localStorage.getItem('lumaro.ai-report-printer.enabled.v1:s1:u1')).toBe('false');
    expect(box().disabled).toBe(true);
  });

  it('follows the printer: connecting enables the switch', async () => {
    render(<AiReportPrintToggle />);
    expect(box().disabled).toBe(true);
    act(() => connectPrinter());
    expect(box().disabled).toBe(false);
  });

  it('tells when the device cannot keep the setting', async () => {
    connectPrinter();
    render(<AiReportPrintToggle />);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.click(box());
    expect(screen.getByRole('alert').textContent).toBe('⚠ Pengaturan perangkat belum dapat disimpan. Periksa izin penyimpanan browser.');
    expect(box().checked).toBe(false);
  });

  it.each([
    ['a cashier', () => void (session.role = 'user')],
    ['no store', () => void (session.storeId = null as unknown as string)],
  ])('is not shown to %s', (_, change) => {
    change();
    render(<AiReportPrintToggle />);
    expect(screen.queryByRole('checkbox')).toBeNull();
  });
});
