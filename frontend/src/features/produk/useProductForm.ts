// State of the product dialog: the fields, the chosen photo, the stock history, and a save that runs its
// steps one after another. Each confirmed step becomes the saved state, so pressing "Simpan" again after a
// failure retries only what is still missing (a product is never created twice).
import { useCallback, useEffect, useRef, useState } from 'react';
import { adjustStock, createProduct, listStockMovements, updateProduct, uploadProductPhoto } from '@/lib/api/products';
import type { Product, StockMovement } from '@/lib/api/records';
import { choosePhoto } from './photoChoice';
import {
  EMPTY_FORM,
  formFromProduct,
  planSave,
  SAVE_FAILED_TEXT,
  stockDiffers,
  type ProductFormValues,
  type SaveStep,
} from './productForm';

export interface ProductFormOptions {
  product: Product | null;
  isOpen: boolean;
  onClose: () => void;
  // The list must be read again: a save completed, or a step of one did before the dialog closed.
  onSuccess: () => void;
}

interface PhotoState {
  // Waits for upload; null once uploaded or when none was chosen.
  file: File | null;
  previewUrl: string | null;
}

const NO_PHOTO: PhotoState = { file: null, previewUrl: null };

function failureText(failure: unknown): string {
  return failure instanceof Error && failure.message ? failure.message : SAVE_FAILED_TEXT;
}

export function useProductForm({ product, isOpen, onClose, onSuccess }: ProductFormOptions) {
  const [values, setValues] = useState<ProductFormValues>(() => formFromProduct(product));
  const [history, setHistory] = useState<StockMovement[]>([]);
  const [photo, setPhoto] = useState<PhotoState>(NO_PHOTO);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState<Product | null>(product);
  const savedRef = useRef<Product | null>(product);
  const stepDone = useRef(false);
  const savingRef = useRef(false);
  // Rises whenever the dialog starts afresh, so a save or history read of an earlier opening changes nothing.
  const session = useRef(0);
  const previewRef = useRef<string | null>(null);
  const latest = useRef({ onClose, onSuccess });
  latest.current = { onClose, onSuccess };

  const setPreview = useCallback((next: PhotoState) => {
    if (previewRef.current && previewRef.current !== next.previewUrl) URL.revokeObjectURL(previewRef.current);
    previewRef.current = next.previewUrl;
    setPhoto(next);
  }, []);

  const commit = (next: Product) => {
    savedRef.current = next;
    setSaved(next);
    stepDone.current = true;
  };

  useEffect(() => {
    session.current += 1;
    const current = session.current;
    setPreview(NO_PHOTO);
    setValues(formFromProduct(product));
    setHistory([]);
    savedRef.current = product;
    setSaved(product);
    stepDone.current = false;
    savingRef.current = false;
    setSaving(false);
    if (!isOpen || !product) return;
    listStockMovements(product.id)
      .then((rows) => {
        if (session.current === current) setHistory(Array.isArray(rows) ? rows : []);
      })
      .catch(() => undefined);
  }, [isOpen, product, setPreview]);

  // Leaving the page releases the preview's object address.
  useEffect(() => () => setPreview(NO_PHOTO), [setPreview]);

  const setField = useCallback(<K extends keyof ProductFormValues>(key: K, value: ProductFormValues[K]) => {
    setValues((current) => ({ ...current, [key]: value }));
  }, []);

  const pickPhoto = useCallback(
    (files: FileList | null) => {
      const choice = choosePhoto(files ? Array.from(files) : null);
      if (choice.kind === 'refused') window.alert(choice.text);
      if (choice.kind !== 'accepted') return;
      setPreview({ file: choice.file, previewUrl: URL.createObjectURL(choice.file) });
    },
    [setPreview],
  );

  const finish = () => {
    const refresh = stepDone.current;
    setValues(EMPTY_FORM);
    setPreview(NO_PHOTO);
    latest.current.onClose();
    if (refresh) latest.current.onSuccess();
  };

  const requestClose = () => {
    if (savingRef.current) return;
    finish();
  };

  const runStep = async (step: SaveStep) => {
    const current = savedRef.current;
    switch (step.kind) {
      case 'create': {
        const created = await createProduct(step.body);
        commit({ ...created, ...step.body });
        return;
      }
      case 'update': {
        const updated = await updateProduct(current!.id, step.changes);
        commit({ ...current!, ...updated, ...step.changes });
        return;
      }
      case 'photo':
        await uploadProductPhoto(current!.id, step.file);
        stepDone.current = true;
        setPhoto((state) => (state.file === step.file ? { ...state, file: null } : state));
        return;
      case 'adjust':
        await adjustStock(current!.id, step.stock, step.reason);
        commit({ ...current!, stock: step.stock });
        return;
    }
  };

  const save = async () => {
    if (savingRef.current) return;
    const plan = planSave(savedRef.current, values, photo.file);
    // A refused form sends nothing; its values stay for the user to correct.
    if (plan.kind === 'refuse') {
      window.alert(plan.text);
      return;
    }
    const current = session.current;
    savingRef.current = true;
    setSaving(true);
    try {
      if (plan.kind === 'send') {
        for (const step of plan.steps) {
          await runStep(step);
          if (session.current !== current) return;
        }
      }
      savingRef.current = false;
      setSaving(false);
      finish();
    } catch (failure) {
      if (session.current === current) window.alert(failureText(failure));
    } finally {
      if (session.current === current) {
        savingRef.current = false;
        setSaving(false);
      }
    }
  };

  return {
    values,
    setField,
    history,
    previewUrl: photo.previewUrl ?? product?.photo_url ?? null,
    pickPhoto,
    saving,
    showReason: stockDiffers(saved, values),
    editing: product !== null,
    save,
    requestClose,
  };
}
