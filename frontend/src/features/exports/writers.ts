// The nine writers: each takes the whole list's rows and starts the download of one file.
import type { Expense, Product, Transaction } from '@/lib/api/records';
import { EXPENSE_EXPORT, PRODUCT_EXPORT, TRANSACTION_EXPORT } from './listColumns';
import { writeListCsv, writeListPdf, writeListXlsx, type WrittenFile } from './writeList';

type Writer<Row> = (rows: readonly Row[], signal?: AbortSignal) => Promise<WrittenFile>;

export const exportTransactionsCsv: Writer<Transaction> = (rows, signal) => writeListCsv(TRANSACTION_EXPORT, rows, signal);
export const exportTransactionsXlsx: Writer<Transaction> = (rows, signal) => writeListXlsx(TRANSACTION_EXPORT, rows, signal);
export const exportTransactionsPdf: Writer<Transaction> = (rows, signal) => writeListPdf(TRANSACTION_EXPORT, rows, signal);

export const exportProductsCsv: Writer<Product> = (rows, signal) => writeListCsv(PRODUCT_EXPORT, rows, signal);
export const exportProductsXlsx: Writer<Product> = (rows, signal) => writeListXlsx(PRODUCT_EXPORT, rows, signal);
export const exportProductsPdf: Writer<Product> = (rows, signal) => writeListPdf(PRODUCT_EXPORT, rows, signal);

export const exportExpensesCsv: Writer<Expense> = (rows, signal) => writeListCsv(EXPENSE_EXPORT, rows, signal);
export const exportExpensesXlsx: Writer<Expense> = (rows, signal) => writeListXlsx(EXPENSE_EXPORT, rows, signal);
export const exportExpensesPdf: Writer<Expense> = (rows, signal) => writeListPdf(EXPENSE_EXPORT, rows, signal);
