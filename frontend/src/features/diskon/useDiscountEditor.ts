// The page's actions on discounts: the dialog (create or edit the listed record), deleting after a
// confirmation, and copying a code with a short-lived check mark.
import { useCallback, useEffect, useRef, useState } from 'react';
import { deleteDiscount } from '@/lib/api/discounts';
import type { Discount } from '@/lib/api/records';
import { useOrganization } from '@/lib/organization/OrganizationProvider';

export const DELETE_CONFIRM_TEXT = 'Apakah Anda yakin ingin menghapus diskon ini?';
export const DELETE_FAILED_TEXT = 'Gagal menghapus diskon';
export const COPIED_MARK_MS = 2_000;

export function useDiscountEditor(onListChanged: () => void) {
  const { organizationChangeKey } = useOrganization();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<Discount | null>(null);
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const [copiedId, setCopiedId] = useState<number | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const listChanged = useRef(onListChanged);
  listChanged.current = onListChanged;

  const openCreate = useCallback(() => {
    setEditing(null);
    setDialogOpen(true);
  }, []);

  const openEdit = useCallback((discount: Discount) => {
    setEditing(discount);
    setDialogOpen(true);
  }, []);

  const closeDialog = useCallback(() => {
    setDialogOpen(false);
    setEditing(null);
  }, []);

  // Another store: the dialog belonged to the previous one.
  const store = useRef(organizationChangeKey);
  useEffect(() => {
    if (store.current === organizationChangeKey) return;
    store.current = organizationChangeKey;
    closeDialog();
  }, [organizationChangeKey, closeDialog]);

  const remove = useCallback(async (id: number) => {
    if (!window.confirm(DELETE_CONFIRM_TEXT)) return;
    setDeletingId(id);
    try {
      await deleteDiscount(id);
      listChanged.current();
    } catch {
      window.alert(DELETE_FAILED_TEXT);
    } finally {
      setDeletingId((current) => (current === id ? null : current));
    }
  }, []);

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

  return { dialogOpen, editing, deletingId, copiedId, openCreate, openEdit, closeDialog, remove, copyCode };
}

export type DiscountEditor = ReturnType<typeof useDiscountEditor>;
