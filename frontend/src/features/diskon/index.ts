// What other features and the routes may use of the discounts page.
export { default as DiskonPage } from './DiskonPage';
export { DiscountFormDialog, type DiscountFormDialogProps } from './components/DiscountFormDialog';
