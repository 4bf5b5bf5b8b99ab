// A list page's export: the runner, the rows read so far, and in the desktop edition where the file went.
import { useCallback, useState } from 'react';
import type { Expense, Product, Transaction } from '@/lib/api/records';
import { exportFormat, type ExportFormat } from './exportTexts';
import {
  readExpenseRows,
  readProductRows,
  readTransactionRows,
  type PeriodListFilter,
  type ProductFilter,
  type ReadOptions,
} from './readers';
import { useDownloadNotice } from './useDownloadNotice';
import type { WrittenFile } from './writeList';
import { useExport } from './useExport';
import * as writers from './writers';

export interface ReadProgress {
  read: number;
  total: number | null;
}

export interface ListExport {
  exporting: boolean;
  exportError: string;
  progress: ReadProgress | null;
  savedTo: string;
  /** Characters the last PDF shows as a mark: no embedded font has them. */
  missingCharacters: number;
  startExport: (format: unknown) => void;
  cancelExport: () => void;
}

type Writer<Row> = (rows: readonly Row[], signal?: AbortSignal) => Promise<WrittenFile>;

interface ListSource<Row> {
  read: (options: ReadOptions) => Promise<Row[]>;
  writers: Record<ExportFormat, Writer<Row>>;
}

// `expectedTotal` stands in for a size the reader's answers do not tell (the sales list).
function useListExport<Row>(key: string, source: ListSource<Row>, expectedTotal: number | null = null): ListExport {
  const runner = useExport(key);
  const notice = useDownloadNotice(key);
  const [progress, setProgress] = useState<ReadProgress | null>(null);
  const [missing, setMissing] = useState({ key, count: 0 });
  const { runExport, exporting } = runner;
  const { read, writers: formats } = source;
  const { expectDownload, forgetNotice } = notice;

  const startExport = useCallback(
    (id: unknown) => {
      if (exporting) return;
      const write = formats[exportFormat(id)];
      forgetNotice();
      setMissing({ key, count: 0 });
      setProgress({ read: 0, total: expectedTotal });
      void runExport(async (signal) => {
        const rows = await read({ signal, onProgress: (count, total) => setProgress({ read: count, total: total ?? expectedTotal }) });
        signal.throwIfAborted();
        const written = await write(rows, signal);
        signal.throwIfAborted();
        setMissing({ key, count: written.missingCharacters });
        expectDownload();
      });
    },
    [exporting, runExport, read, formats, expectedTotal, expectDownload, forgetNotice, key],
  );

  return {
    exporting: runner.exporting,
    exportError: runner.exportError || notice.saveError,
    progress: runner.exporting ? progress : null,
    savedTo: notice.savedTo,
    // A notice of another list's file is not this one's.
    missingCharacters: missing.key === key ? missing.count : 0,
    startExport,
    cancelExport: runner.cancelExport,
  };
}

const TRANSACTION_WRITERS = {
  csv: writers.exportTransactionsCsv,
  xlsx: writers.exportTransactionsXlsx,
  pdf: writers.exportTransactionsPdf,
};
const PRODUCT_WRITERS = { csv: writers.exportProductsCsv, xlsx: writers.exportProductsXlsx, pdf: writers.exportProductsPdf };
const EXPENSE_WRITERS = { csv: writers.exportExpensesCsv, xlsx: writers.exportExpensesXlsx, pdf: writers.exportExpensesPdf };

// The key names what the list shows: its scope and the trimmed typed search.
export function useTransactionExport(key: string, filter: PeriodListFilter, expectedTotal: number | null): ListExport {
  const { search, startDate, endDate } = filter;
  const read = useCallback(
    (options: ReadOptions) => readTransactionRows({ search, startDate, endDate }, options),
    [search, startDate, endDate],
  );
  return useListExport<Transaction>(key, { read, writers: TRANSACTION_WRITERS }, expectedTotal);
}

export function useProductExport(key: string, filter: ProductFilter): ListExport {
  const { search } = filter;
  const read = useCallback((options: ReadOptions) => readProductRows({ search }, options), [search]);
  return useListExport<Product>(key, { read, writers: PRODUCT_WRITERS });
}

export function useExpenseExport(key: string, filter: PeriodListFilter): ListExport {
  const { search, startDate, endDate } = filter;
  const read = useCallback(
    (options: ReadOptions) => readExpenseRows({ search, startDate, endDate }, options),
    [search, startDate, endDate],
  );
  return useListExport<Expense>(key, { read, writers: EXPENSE_WRITERS });
}
