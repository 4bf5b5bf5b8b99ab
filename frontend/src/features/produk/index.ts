// What other features may use of the products page.
export { ProductFormDialog, type ProductFormDialogProps } from './components/ProductFormDialog';
export { stockStatus, type StockStatus } from './stockStatus';
