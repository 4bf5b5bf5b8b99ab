// The sales history page and its receipt reprint, for other features and the routes.
export { default as TransaksiPage } from './TransaksiPage';
export { useReceiptPrint, type ReceiptPrint } from './useReceiptPrint';
export { parseDiscountLabel, type DiscountChoice, type DiscountMode } from './parseDiscountLabel';
