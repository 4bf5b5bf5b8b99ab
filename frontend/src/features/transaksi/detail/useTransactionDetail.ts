// State of the sale detail: the sale, its discount code, the void and the receipt print. Everything
// belongs to one generation (store, store change, open flag, id); answers of an older one are dropped.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { getDiscountByCode } from '@/lib/api/discounts';
import type { Discount, Transaction } from '@/lib/api/records';
import { getTransaction, voidTransaction } from '@/lib/api/transactions';
import { useOrganization, useOrganizationRole } from '@/lib/organization/OrganizationProvider';
import { printReceipt, readReceiptDesign } from '@/features/printing';
import { DIRECT_PREFIX } from '@/features/transaksi/parseDiscountLabel';
import { DETAIL_LOAD_FAILED_TEXT, failureMessage, isAbort, PRINT_FAILED_TEXT } from '@/features/transaksi/transactionTexts';

export const VOID_FAILED_TEXT = 'Gagal membatalkan transaksi';
export const MIN_VOID_REASON = 5;

export interface DetailOptions {
  transactionId: number | null;
  isOpen: boolean;
  onVoided: () => void;
}

interface CodeLookup {
  code: string;
  discount: Discount | null;
  loading: boolean;
}

export function useTransactionDetail({ transactionId, isOpen, onVoided }: DetailOptions) {
  const { currentOrganization, organizationChangeKey } = useOrganization();
  const isAdmin = useOrganizationRole() === 'admin';
  const generation = JSON.stringify([currentOrganization?.id ?? null, organizationChangeKey, isOpen, transactionId]);
  const currentGeneration = useRef(generation);
  currentGeneration.current = generation;

  const [sale, setSale] = useState<Transaction | null>(null);
  const [loading, setLoading] = useState(false);
  const [loadError, setLoadError] = useState('');
  const [reloads, setReloads] = useState(0);
  const [reason, setReason] = useState('');
  const [voiding, setVoiding] = useState(false);
  const [voidError, setVoidError] = useState('');
  const [lookup, setLookup] = useState<CodeLookup | null>(null);
  const [printing, setPrinting] = useState(false);
  const [printError, setPrintError] = useState<{ generation: string; text: string } | null>(null);
  const onVoidedRef = useRef(onVoided);
  onVoidedRef.current = onVoided;

  // A new generation starts clean and, when open, reads the sale.
  useEffect(() => {
    setSale(null);
    setLoadError('');
    setReason('');
    setVoiding(false);
    setVoidError('');
    setPrinting(false);
    setPrintError(null);
    setLookup(null);
    if (!isOpen || transactionId === null) {
      setLoading(false);
      return;
    }
    const controller = new AbortController();
    setLoading(true);
    getTransaction(transactionId, controller.signal)
      .then((answer) => {
        if (controller.signal.aborted) return;
        setSale(answer);
        setLoading(false);
      })
      .catch((failure: unknown) => {
        if (controller.signal.aborted || isAbort(failure)) return;
        setLoadError(DETAIL_LOAD_FAILED_TEXT);
        setLoading(false);
      });
    return () => controller.abort();
  }, [generation, isOpen, transactionId, reloads]);

  // The code of a sale discounted by code, looked up for its percentage; a failed lookup shows nothing.
  const code = sale?.discount && !sale.discount.startsWith(DIRECT_PREFIX) ? sale.discount : null;
  useEffect(() => {
    if (!code) return;
    const controller = new AbortController();
    setLookup({ code, discount: null, loading: true });
    getDiscountByCode(code, controller.signal)
      .then((discount) => !controller.signal.aborted && setLookup({ code, discount, loading: false }))
      .catch(() => !controller.signal.aborted && setLookup({ code, discount: null, loading: false }));
    return () => controller.abort();
  }, [code, generation]);

  const reload = useCallback(() => setReloads((count) => count + 1), []);

  // A void the API accepted stands even when reading the sale again fails: the list is refreshed
  // either way, and a failed read shows the detail's own load error (a second void would be refused).
  const confirmVoid = useCallback(async () => {
    if (transactionId === null) return;
    const startedIn = currentGeneration.current;
    const isCurrent = () => currentGeneration.current === startedIn;
    setVoiding(true);
    setVoidError('');
    try {
      await voidTransaction(transactionId, reason.trim());
    } catch (failure) {
      if (isCurrent()) {
        setVoidError(failureMessage(failure, VOID_FAILED_TEXT));
        setVoiding(false);
      }
      return;
    }
    onVoidedRef.current();
    try {
      const voided = await getTransaction(transactionId);
      if (isCurrent()) setSale(voided);
    } catch {
      if (isCurrent()) {
        setSale(null);
        setLoadError(DETAIL_LOAD_FAILED_TEXT);
      }
    } finally {
      if (isCurrent()) {
        setVoiding(false);
        setReason('');
      }
    }
  }, [transactionId, reason]);

  const metadata = currentOrganization?.metadata;
  const design = useMemo(() => readReceiptDesign(metadata), [metadata]);
  const storeName = currentOrganization?.name ?? '';
  const printSale = useCallback(async () => {
    if (!sale || printing) return;
    const startedIn = currentGeneration.current;
    const isCurrent = () => currentGeneration.current === startedIn;
    setPrinting(true);
    setPrintError(null);
    try {
      await printReceipt(sale, storeName, design, isCurrent);
    } catch (failure) {
      if (isCurrent()) setPrintError({ generation: startedIn, text: failureMessage(failure, PRINT_FAILED_TEXT) });
    } finally {
      if (isCurrent()) setPrinting(false);
    }
  }, [sale, printing, storeName, design]);

  return {
    isAdmin,
    sale,
    loading,
    loadError,
    reload,
    codeLookup: lookup?.code === code ? lookup : null,
    reason,
    setReason,
    canVoid: !voiding && reason.trim().length >= MIN_VOID_REASON,
    voiding,
    voidError,
    confirmVoid,
    printing,
    printError: printError?.generation === generation ? printError.text : '',
    printSale,
  };
}

export type TransactionDetail = ReturnType<typeof useTransactionDetail>;
