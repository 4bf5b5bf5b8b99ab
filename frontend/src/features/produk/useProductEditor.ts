// Opening products for editing (the full record is read first, one read at a time), creating and deleting.
import { useCallback, useEffect, useRef, useState } from 'react';
import { deleteProduct, getProduct } from '@/lib/api/products';
import type { Product } from '@/lib/api/records';
import { useOrganization } from '@/lib/organization/OrganizationProvider';

export const DETAIL_FAILED_TEXT = 'Detail produk belum dapat dimuat. Silakan coba lagi.';
export const DELETE_CONFIRM_TEXT = 'Apakah Anda yakin ingin menghapus produk ini?';
export const DELETE_FAILED_TEXT = 'Gagal menghapus produk';

export function useProductEditor(onListChanged: () => void) {
  const { organizationChangeKey } = useOrganization();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<Product | null>(null);
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const detail = useRef<AbortController | null>(null);
  const listChanged = useRef(onListChanged);
  listChanged.current = onListChanged;

  const abortDetail = useCallback(() => {
    detail.current?.abort();
    detail.current = null;
  }, []);

  const openEdit = useCallback(
    (id: number) => {
      abortDetail();
      const controller = new AbortController();
      detail.current = controller;
      getProduct(id, controller.signal).then(
        (product) => {
          if (controller.signal.aborted) return;
          detail.current = null;
          setEditing(product);
          setDialogOpen(true);
        },
        () => {
          if (controller.signal.aborted) return;
          detail.current = null;
          window.alert(DETAIL_FAILED_TEXT);
        },
      );
    },
    [abortDetail],
  );

  const openCreate = useCallback(() => {
    abortDetail();
    setEditing(null);
    setDialogOpen(true);
  }, [abortDetail]);

  const closeDialog = useCallback(() => {
    abortDetail();
    setDialogOpen(false);
    setEditing(null);
  }, [abortDetail]);

  // Another store: the dialog belonged to the previous one.
  const store = useRef(organizationChangeKey);
  useEffect(() => {
    if (store.current === organizationChangeKey) return;
    store.current = organizationChangeKey;
    closeDialog();
  }, [organizationChangeKey, closeDialog]);

  useEffect(() => abortDetail, [abortDetail]);

  const remove = useCallback(async (id: number) => {
    if (!window.confirm(DELETE_CONFIRM_TEXT)) return;
    setDeletingId(id);
    try {
      await deleteProduct(id);
      listChanged.current();
    } catch {
      window.alert(DELETE_FAILED_TEXT);
    } finally {
      setDeletingId((current) => (current === id ? null : current));
    }
  }, []);

  return { dialogOpen, editing, deletingId, openEdit, openCreate, closeDialog, remove };
}
