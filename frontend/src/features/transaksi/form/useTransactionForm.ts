// State of the edit dialog: the stored sale read into lines against today's catalogue, the product
// picker, payment, discount and time, and the save.
import { useCallback, useEffect, useState } from 'react';
import { findProduct } from '@/lib/api/products';
import type { CatalogProductRow, SalesPaymentMethod } from '@/lib/api/records';
import { getTransaction, updateTransaction } from '@/lib/api/transactions';
import { localMinuteText } from '@/lib/format/localMinute';
import { useProductPage } from '@/lib/list/useProductPage';
import { parseDiscountLabel, type DiscountChoice } from '@/features/transaksi/parseDiscountLabel';
import { failureMessage, isAbort } from '@/features/transaksi/transactionTexts';
import {
  addLine,
  buildEditLines,
  buildTransactionUpdate,
  changeQuantity,
  EMPTY_CART_TEXT,
  MAX_DISCOUNT_PERCENT,
  removeLine,
  type EditLine,
  type LineChange,
  type SoldQuantities,
} from './editLines';

export const SAVE_FAILED_TEXT = 'Gagal menyimpan transaksi';
export const PICKER_PAGE_SIZE = 12;
export const DISCOUNT_UNREADABLE_TEXT = 'Nilai diskon belum benar. Periksa angka diskon, lalu simpan lagi.';
export const FREE_SALE_CONFIRM_TEXT = 'Diskon 100% membuat transaksi ini gratis (total Rp 0). Tetap simpan?';

const NO_DISCOUNT: DiscountChoice = parseDiscountLabel(null);
const NOTHING_SOLD: SoldQuantities = new Map();

export interface FormOptions {
  isOpen: boolean;
  transactionId: number | null;
  onClose: () => void;
  onSuccess: () => void;
}

function timeFieldText(createdAt: string | null | undefined): string {
  const time = createdAt ? new Date(createdAt) : null;
  return time && !Number.isNaN(time.getTime()) ? localMinuteText(time) : '';
}

export function useTransactionForm({ isOpen, transactionId, onClose, onSuccess }: FormOptions) {
  const [loading, setLoading] = useState(false);
  const [loadFailed, setLoadFailed] = useState(false);
  const [lines, setLines] = useState<EditLine[]>([]);
  const [sold, setSold] = useState<SoldQuantities>(NOTHING_SOLD);
  const [paymentMethod, setPaymentMethod] = useState<SalesPaymentMethod | ''>('');
  const [discount, setDiscount] = useState<DiscountChoice>(NO_DISCOUNT);
  const [timeText, setTimeText] = useState('');
  const [loadedTimeText, setLoadedTimeText] = useState('');
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState('');
  const [selected, setSelected] = useState<CatalogProductRow | null>(null);
  const [quantity, setQuantity] = useState<number | null>(1);
  // What the discount field holds (null while empty or unreadable); false while its text is not a number,
  // and nothing is saved then.
  const [discountEntry, setDiscountEntry] = useState<number | null>(0);
  const [discountReadable, setDiscountReadable] = useState(true);
  const catalog = useProductPage({ enabled: isOpen, limit: PICKER_PAGE_SIZE, view: 'catalog' });

  const empty = useCallback(() => {
    setLoading(false);
    setLoadFailed(false);
    setLines([]);
    setSold(NOTHING_SOLD);
    setPaymentMethod('');
    setDiscount(NO_DISCOUNT);
    setTimeText('');
    setLoadedTimeText('');
    setSaveError('');
    setSelected(null);
    setQuantity(1);
    setDiscountEntry(0);
    setDiscountReadable(true);
  }, []);

  useEffect(() => {
    empty();
    if (!isOpen || transactionId === null) return;
    const controller = new AbortController();
    const { signal } = controller;
    setLoading(true);
    (async () => {
      const sale = await getTransaction(transactionId, signal);
      const productIds = [...new Set((sale.items ?? []).map((item) => item.product_id))];
      // A product deleted since the sale is no reason to refuse the edit: its lines keep the stored name and price.
      const found = await Promise.all(productIds.map((id) => findProduct(id, signal)));
      if (signal.aborted) return;
      const built = buildEditLines(
        sale,
        found.filter((product) => product !== null),
      );
      setLines(built.lines);
      setSold(built.sold);
      setPaymentMethod(sale.payment_method ?? '');
      const storedDiscount = parseDiscountLabel(sale.discount);
      setDiscount(storedDiscount);
      setDiscountEntry(storedDiscount.value);
      const time = timeFieldText(sale.created_at);
      setTimeText(time);
      setLoadedTimeText(time);
      setLoading(false);
    })().catch((failure: unknown) => {
      if (signal.aborted || isAbort(failure)) return;
      setLoadFailed(true);
      setLoading(false);
    });
    return () => controller.abort();
  }, [isOpen, transactionId, empty]);

  // A refusal is told with the browser's message box and changes nothing.
  const apply = (change: LineChange) => {
    if (!change) return;
    if ('refusal' in change) window.alert(change.refusal);
    else setLines(change.lines);
  };

  const addSelected = () => {
    const change = addLine(lines, sold, selected, quantity ?? Number.NaN);
    apply(change);
    if (change && 'lines' in change) {
      setSelected(null);
      setQuantity(1);
    }
  };

  const setLineQuantity = (line: EditLine, value: number | null) =>
    apply(changeQuantity(lines, sold, line.productId, line.variationId, value ?? Number.NaN));

  const setDiscountValue = (value: number | null, readable: boolean) => {
    setDiscountReadable(readable);
    setDiscountEntry(value);
    setDiscount((current) => ({ ...current, value: value ?? 0 }));
  };

  const removeFromCart = (line: EditLine) => setLines((current) => removeLine(current, line.productId, line.variationId));

  const save = async () => {
    if (transactionId === null || saving) return;
    if (lines.length === 0) {
      window.alert(EMPTY_CART_TEXT);
      return;
    }
    const numeric = discount.mode === 'percent' || discount.mode === 'amount';
    if (numeric && !discountReadable) {
      setSaveError(DISCOUNT_UNREADABLE_TEXT);
      return;
    }
    if (discount.mode === 'percent' && discount.value >= MAX_DISCOUNT_PERCENT && !window.confirm(FREE_SALE_CONFIRM_TEXT)) return;
    const update = buildTransactionUpdate({ lines, paymentMethod, discount, timeText, loadedTimeText });
    setSaving(true);
    setSaveError('');
    try {
      await updateTransaction(transactionId, update);
      onSuccess();
      onClose();
      empty();
    } catch (failure) {
      setSaveError(failureMessage(failure, SAVE_FAILED_TEXT));
    } finally {
      setSaving(false);
    }
  };

  const requestClose = () => {
    if (!saving) onClose();
  };

  return {
    loading,
    loadFailed,
    lines,
    catalog,
    selected,
    setSelected,
    quantity,
    setQuantity,
    addSelected,
    setLineQuantity,
    removeFromCart,
    paymentMethod,
    setPaymentMethod,
    discount,
    setDiscount,
    setDiscountValue,
    discountEntry,
    timeText,
    setTimeText,
    saving,
    saveError,
    canSave: lines.length > 0 && !loading && !loadFailed && !saving,
    save,
    requestClose,
  };
}

export type TransactionForm = ReturnType<typeof useTransactionForm>;
