// The page's actions on discounts: the dialog (create or edit the listed record), deleting after a
// confirmation, and copying a code with a short-lived check mark.
import { useCallback, useEffect, useRef, useState } from 'react';
import { deleteDiscount } from '@/lib/api/discounts';
import type { Discount } from '@/lib/api/records';
import { useRecordEditor } from '@/lib/hooks/useRecordEditor';

export const DELETE_CONFIRM_TEXT = 'Apakah Anda yakin ingin menghapus diskon ini?';
export const DELETE_FAILED_TEXT = 'Gagal menghapus diskon';
export const COPIED_MARK_MS = 2_000;
const DELETION = { deleteRecord: deleteDiscount, confirmText: DELETE_CONFIRM_TEXT, failedText: DELETE_FAILED_TEXT };

export function useDiscountEditor(onListChanged: () => void) {
  const { openWith, ...editor } = useRecordEditor<Discount>(DELETION, onListChanged);
  const openCreate = useCallback(() => openWith(null), [openWith]);
  const [copiedId, setCopiedId] = useState<number | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // Only the latest copy shows its mark; a refused clipboard changes nothing.
  const copyCode = useCallback(async (discount: Discount) => {
    try {
      await navigator.clipboard.writeText(discount.code);
    } catch {
      return;
    }
    if (copiedTimer.current) clearTimeout(copiedTimer.current);
    setCopiedId(discount.id);
    copiedTimer.current = setTimeout(() => {
      copiedTimer.current = null;
      setCopiedId(null);
    }, COPIED_MARK_MS);
  }, []);

  useEffect(
    () => () => {
      if (copiedTimer.current) clearTimeout(copiedTimer.current);
    },
    [],
  );

  return { ...editor, copiedId, openCreate, openEdit: openWith, copyCode };
}

export type DiscountEditor = ReturnType<typeof useDiscountEditor>;
