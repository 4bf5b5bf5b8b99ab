// Receipt printing from the success dialog: one print at a time; where it went, or why it failed, is kept
// for the dialog to show beside the button.
import { useCallback, useRef, useState } from 'react';
import type { Transaction } from '@/lib/api/records';
import { receiptSentText } from '@/features/printing';
import { printSaleReceipt } from './printSaleReceipt';

export const PRINT_FAILED_TEXT = 'Struk belum dapat dicetak. Silakan coba lagi.';

export interface PrintStore {
  name: string;
  metadata: unknown;
}

// `storeKey` names the current store; a print stays in scope while it is unchanged.
export function useSalePrint(store: PrintStore | null, storeKey: string) {
  const [printing, setPrinting] = useState(false);
  const [printError, setPrintErrorText] = useState('');
  const [printSent, setPrintSent] = useState('');
  const running = useRef(false);
  const currentStore = useRef(storeKey);
  currentStore.current = storeKey;

  const print = useCallback(
    async (sale: Transaction) => {
      if (running.current) return;
      running.current = true;
      setPrintErrorText('');
      setPrintSent('');
      setPrinting(true);
      const printedFor = currentStore.current;
      try {
        const place = await printSaleReceipt(sale, store?.name ?? '', store?.metadata ?? null, () => currentStore.current === printedFor);
        if (place) setPrintSent(receiptSentText(place));
      } catch (failure) {
        setPrintErrorText(failure instanceof Error && failure.message ? failure.message : PRINT_FAILED_TEXT);
      } finally {
        running.current = false;
        setPrinting(false);
      }
    },
    [store],
  );

  // A new text (a closed dialog clears it) replaces the line of the last print, whichever it was.
  const setPrintError = useCallback((text: string) => {
    setPrintErrorText(text);
    setPrintSent('');
  }, []);

  return { printing, printError, printSent, setPrintError, print };
}
