// Receipt printing from the success dialog: one print at a time, its failure text kept for the dialog.
import { useCallback, useRef, useState } from 'react';
import type { Transaction } from '@/lib/api/records';
import { printSaleReceipt } from './printSaleReceipt';

export const PRINT_FAILED_TEXT = 'Struk belum dapat dicetak. Silakan coba lagi.';

export interface PrintStore {
  name: string;
  metadata: unknown;
}

// `storeKey` names the current store; a print stays in scope while it is unchanged.
export function useSalePrint(store: PrintStore | null, storeKey: string) {
  const [printing, setPrinting] = useState(false);
  const [printError, setPrintError] = useState('');
  const running = useRef(false);
  const currentStore = useRef(storeKey);
  currentStore.current = storeKey;

  const print = useCallback(
    async (sale: Transaction) => {
      if (running.current) return;
      running.current = true;
      setPrintError('');
      setPrinting(true);
      const printedFor = currentStore.current;
      try {
        await printSaleReceipt(sale, store?.name ?? '', store?.metadata ?? null, () => currentStore.current === printedFor);
      } catch (failure) {
        setPrintError(failure instanceof Error && failure.message ? failure.message : PRINT_FAILED_TEXT);
      } finally {
        running.current = false;
        setPrinting(false);
      }
    },
    [store],
  );

  return { printing, printError, setPrintError, print };
}
