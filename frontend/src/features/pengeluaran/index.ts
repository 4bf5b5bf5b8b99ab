// What other features and the routes may use of the expenses page.
export { default as PengeluaranPage } from './PengeluaranPage';
export { ExpenseFormDialog, type ExpenseFormDialogProps } from './components/ExpenseFormDialog';
export { useExpenseList, type ExpenseFilter, type ExpenseList } from './useExpenseList';
