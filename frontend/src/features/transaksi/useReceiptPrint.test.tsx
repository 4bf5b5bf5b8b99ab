// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Transaction } from '@/lib/api/records';
import { readReceiptDesign } from '@/features/printing/escpos';
import { useReceiptPrint } from './useReceiptPrint';

const getTransaction = vi.hoisted(() => vi.fn());
const printReceipt = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/transactions', () => ({ getTransaction }));
vi.mock('@/features/printing', () => ({ printReceipt }));

const design = readReceiptDesign(null);
const sale = (id: number) => ({ id, items: [], total_amount: 1_000 }) as unknown as Transaction;

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

function setup(scope = 'toko-a:0') {
  return renderHook((props: { scope: string }) => useReceiptPrint(props.scope, 'Toko A', design), { initialProps: { scope } });
}

beforeEach(() => {
  getTransaction.mockReset();
  printReceipt.mockReset();
});

describe('receipt printing from the list', () => {
  it('prints the sale as read again, with the store name and design, and marks the row meanwhile', async () => {
    const read = deferred<Transaction>();
    getTransaction.mockReturnValue(read.promise);
    printReceipt.mockResolvedValue(undefined);
    const { result } = setup();
    let printing!: Promise<void>;
    act(() => {
      printing = result.current.handlePrintTransaction(7);
    });
    expect(result.current.printingTransactionId).toBe(7);
    await act(async () => {
      read.resolve(sale(7));
      await printing;
    });
    expect(printReceipt).toHaveBeenCalledWith(sale(7), 'Toko A', design, expect.any(Function));
    expect(result.current.printingTransactionId).toBeNull();
    expect(result.current.printError).toBe('');
  });

  it.each([
    ['the printer’s own text', new Error('Printer lama merespons.'), 'Printer lama merespons.'],
    ['the general text when the failure has none', new Error(''), 'Struk belum dapat dicetak. Silakan coba lagi.'],
  ])('shows %s, and clears it on request', async (_name, failure, text) => {
    getTransaction.mockResolvedValue(sale(7));
    printReceipt.mockRejectedValue(failure);
    const { result } = setup();
    await act(() => result.current.handlePrintTransaction(7));
    expect(result.current.printError).toBe(text);
    expect(result.current.printingTransactionId).toBeNull();
    act(() => result.current.clearPrintError());
    expect(result.current.printError).toBe('');
  });

  it('lets a newer print abort the older one, whose failure then shows nowhere', async () => {
    const first = deferred<Transaction>();
    getTransaction.mockReturnValueOnce(first.promise).mockResolvedValueOnce(sale(8));
    printReceipt.mockResolvedValue(undefined);
    const { result } = setup();
    let older!: Promise<void>;
    act(() => {
      older = result.current.handlePrintTransaction(7);
    });
    const firstSignal = getTransaction.mock.calls[0][1] as AbortSignal;
    await act(() => result.current.handlePrintTransaction(8));
    expect(firstSignal.aborted).toBe(true);
    await act(async () => {
      first.reject(new DOMException('aborted', 'AbortError'));
      await older;
    });
    expect(printReceipt).toHaveBeenCalledTimes(1);
    expect(printReceipt.mock.calls[0][0]).toEqual(sale(8));
    expect(result.current.printError).toBe('');
  });

  it('drops a print whose store changed while it ran', async () => {
    const printed = deferred<void>();
    getTransaction.mockResolvedValue(sale(7));
    printReceipt.mockReturnValue(printed.promise);
    const { result, rerender } = setup();
    let printing!: Promise<void>;
    await act(async () => {
      printing = result.current.handlePrintTransaction(7);
    });
    const guard = printReceipt.mock.calls[0][3] as () => boolean;
    expect(guard()).toBe(true);
    rerender({ scope: 'toko-b:1' });
    expect(guard()).toBe(false);
    expect(result.current.printingTransactionId).toBeNull();
    await act(async () => {
      printed.reject(new Error('Printer lama merespons.'));
      await printing;
    });
    expect(result.current.printError).toBe('');
    expect(result.current.printingTransactionId).toBeNull();
  });
});
