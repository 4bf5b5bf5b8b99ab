// List exports for the list pages: the runner, the per-list export hooks, the menu and the writers.
export { ExportMenu, type ExportMenuProps } from './ExportMenu';
export { useExport, type ExportRunner, type ExportTask } from './useExport';
export { useExpenseExport, useProductExport, useTransactionExport, type ListExport } from './useListExport';
export { csvCell } from './csvFile';
export * from './writers';
