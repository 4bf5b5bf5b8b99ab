// Opening products for editing (the full record is read first, one read at a time), creating and deleting.
import { useCallback, useEffect, useRef } from 'react';
import { deleteProduct, getProduct } from '@/lib/api/products';
import type { Product } from '@/lib/api/records';
import { useRecordEditor } from '@/lib/hooks/useRecordEditor';

export const DETAIL_FAILED_TEXT = 'Detail produk belum dapat dimuat. Silakan coba lagi.';
export const DELETE_CONFIRM_TEXT = 'Apakah Anda yakin ingin menghapus produk ini?';
export const DELETE_FAILED_TEXT = 'Gagal menghapus produk';
const DELETION = { deleteRecord: deleteProduct, confirmText: DELETE_CONFIRM_TEXT, failedText: DELETE_FAILED_TEXT };

export function useProductEditor(onListChanged: () => void) {
  const detail = useRef<AbortController | null>(null);
  const abortDetail = useCallback(() => {
    detail.current?.abort();
    detail.current = null;
  }, []);
  const { openWith, ...editor } = useRecordEditor<Product>(DELETION, onListChanged, abortDetail);

  const openEdit = useCallback(
    (id: number) => {
      abortDetail();
      const controller = new AbortController();
      detail.current = controller;
      getProduct(id, controller.signal).then(
        (product) => {
          if (controller.signal.aborted) return;
          detail.current = null;
          openWith(product);
        },
        () => {
          if (controller.signal.aborted) return;
          detail.current = null;
          window.alert(DETAIL_FAILED_TEXT);
        },
      );
    },
    [abortDetail, openWith],
  );

  const openCreate = useCallback(() => {
    abortDetail();
    openWith(null);
  }, [abortDetail, openWith]);

  useEffect(() => abortDetail, [abortDetail]);

  return { ...editor, openEdit, openCreate };
}
