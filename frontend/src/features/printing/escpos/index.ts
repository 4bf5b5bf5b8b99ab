export { brandMarkRaster } from './brandMark';
export { loadLogoImage, loadReceiptLogoRaster } from './loadLogo';
export { rasterizeLogo } from './logoRaster';
export { formatPrintMoney, formatReceiptDate, printerTwoColumn, requireStoreName, toPrinterAscii, wrapPrinterText } from './printerText';
export { INVALID_TRANSACTION, brandFooterEscPos, buildReceiptEscPos, buildTestPrintEscPos, feedAndCutEscPos } from './receipt';
export { defaultReceiptDesign, normalizeReceiptDesign, type ReceiptDesign, type PaperWidth } from './receiptDesign';
export { defaultReceiptSettings, normalizeReceiptSettings, type CutMode, type ReceiptSettings } from './receiptSettings';
export { buildReportEscPos } from './report';
export {
  cleanReportText,
  formatReportDay,
  formatReportGeneratedAt,
  formatReportNumber,
  reportAscii,
  reportTitle,
  reportTotalsRows,
  reportTwoColumn,
  wrapReportText,
  type ReportRow,
} from './reportText';
export {
  isIsoDate,
  validateSalesReport,
  type PrintableSalesReport,
  type ReportPaper,
  type SalesReportDay,
  type SalesReportPeriod,
  type SalesReportTotals,
} from './salesReport';
export type { LogoRaster, ReceiptTransaction, ReceiptTransactionItem } from './types';
export { parseStoreMetadata, readReceiptDesign, readStoreDescription, writeReceiptDesign, writeStoreDescription } from './storeMetadata';
