// State and actions of the receipt design editor: the saved design, the working copy, logo processing, saving
// and the sample print. Nothing changes once the editor has gone.
import { useEffect, useRef, useState } from 'react';
import { getOrganization, updateOrganization } from '@/lib/api/organizations';
import { defaultReceiptDesign, readReceiptDesign, writeReceiptDesign, type ReceiptDesign } from '@/features/printing/escpos';
import { printReceipt } from '@/features/printing/printRouting';
import * as text from './designTexts';
import { prepareReceiptLogo } from './prepareReceiptLogo';
import { sampleReceiptTransaction } from './sampleReceipt';

/** The store whose design is edited, as the store context publishes it. */
export interface DesignStore {
  id: string;
  name: string;
  metadata: unknown;
}

function failureText(failure: unknown, fallback: string): string {
  if (failure instanceof Error) return failure.message || fallback;
  return typeof failure === 'string' && failure ? failure : fallback;
}

export function useReceiptDesignEditor(store: DesignStore, onSaved: () => Promise<void> | void) {
  const [saved, setSaved] = useState<ReceiptDesign>(() => readReceiptDesign(store.metadata));
  const [working, setWorking] = useState<ReceiptDesign>(saved);
  const [saving, setSaving] = useState(false);
  const [processing, setProcessing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  const shown = useRef(true);
  const logoChoice = useRef(0);
  const busy = saving || processing;

  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const change = (patch: Partial<ReceiptDesign>) => {
    setWorking((current) => ({ ...current, ...patch }));
    setSuccess(null);
  };

  // Each choice is numbered: only the latest one may land, and only while the editor is shown.
  const chooseLogo = async (file: File | undefined) => {
    if (!file || busy) return;
    const choice = ++logoChoice.current;
    const latest = () => choice === logoChoice.current && shown.current;
    setProcessing(true);
    setError(null);
    setSuccess(null);
    try {
      const logoDataUrl = await prepareReceiptLogo(file);
      if (latest()) setWorking((current) => ({ ...current, logoDataUrl, showLogo: true }));
    } catch (failure) {
      if (latest()) setError(failureText(failure, text.LOGO_UNREADABLE));
    } finally {
      if (latest()) setProcessing(false);
    }
  };

  // Read, merge, write: keys that others wrote meanwhile (the description) survive the save.
  const save = async () => {
    if (busy) return;
    setError(null);
    setSuccess(null);
    setSaving(true);
    try {
      const fresh = await getOrganization(store.id);
      const updated = await updateOrganization(store.id, { metadata: writeReceiptDesign(fresh.metadata, working) });
      if (!shown.current) return;
      const design = readReceiptDesign(updated.metadata);
      setSaved(design);
      setWorking(design);
      await onSaved();
      if (shown.current) setSuccess(text.DESIGN_SAVED);
    } catch {
      if (shown.current) setError(text.DESIGN_SAVE_FAILED);
    } finally {
      if (shown.current) setSaving(false);
    }
  };

  // The unsaved working copy is what prints.
  const printSample = async () => {
    if (busy) return;
    setSaving(true);
    setError(null);
    setSuccess(null);
    try {
      await printReceipt(sampleReceiptTransaction, store.name, working, () => shown.current);
    } catch (failure) {
      if (shown.current) setError(failureText(failure, text.SAMPLE_PRINT_FAILED));
    } finally {
      if (shown.current) setSaving(false);
    }
  };

  const resetToDefaults = () => {
    setWorking({ ...defaultReceiptDesign });
    setSuccess(null);
  };

  return {
    working,
    changed: JSON.stringify(working) !== JSON.stringify(saved),
    saving,
    processing,
    busy,
    error,
    success,
    change,
    chooseLogo,
    save,
    printSample,
    resetToDefaults,
  };
}

export type DesignEditorState = ReturnType<typeof useReceiptDesignEditor>;
