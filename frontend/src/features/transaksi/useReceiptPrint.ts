// Prints the receipt of a stored sale from the list: one print at a time (a new one aborts the last),
// read fresh from the API and composed with the store's receipt design.
import { useCallback, useEffect, useRef, useState } from 'react';
import { getTransaction } from '@/lib/api/transactions';
import { printReceipt, type ReceiptDesign } from '@/features/printing';
import { failureMessage, PRINT_FAILED_TEXT } from './transactionTexts';

export interface ReceiptPrint {
  printingTransactionId: number | null;
  printError: string;
  clearPrintError: () => void;
  handlePrintTransaction: (id: number) => Promise<void>;
}

// `scope` names the store (its id and change key); a print belongs to the scope it began in.
export function useReceiptPrint(scope: string, storeName: string, design: ReceiptDesign): ReceiptPrint {
  const [printingTransactionId, setPrintingTransactionId] = useState<number | null>(null);
  const [printError, setPrintError] = useState('');
  const running = useRef<AbortController | null>(null);
  const currentScope = useRef(scope);
  currentScope.current = scope;
  const store = useRef({ storeName, design });
  store.current = { storeName, design };

  // Another store: the pending print is abandoned and its marks cleared.
  useEffect(() => {
    setPrintingTransactionId(null);
    setPrintError('');
    return () => {
      running.current?.abort();
      running.current = null;
    };
  }, [scope]);

  const handlePrintTransaction = useCallback(async (id: number) => {
    running.current?.abort();
    const controller = new AbortController();
    running.current = controller;
    const startedIn = currentScope.current;
    const isCurrent = () => !controller.signal.aborted && running.current === controller && currentScope.current === startedIn;
    setPrintingTransactionId(id);
    setPrintError('');
    try {
      const sale = await getTransaction(id, controller.signal);
      if (!isCurrent()) return;
      await printReceipt(sale, store.current.storeName, store.current.design, isCurrent);
    } catch (failure) {
      if (isCurrent()) setPrintError(failureMessage(failure, PRINT_FAILED_TEXT));
    } finally {
      if (isCurrent()) {
        setPrintingTransactionId(null);
        running.current = null;
      }
    }
  }, []);

  const clearPrintError = useCallback(() => setPrintError(''), []);

  return { printingTransactionId, printError, clearPrintError, handlePrintTransaction };
}
