// The printing client: transports, printer choice and the print routing the pages call.
export { printReceipt, printDocument, LIVE_PORT_PRINTER } from './printRouting';
export { connectionKindText, printerPlace, receiptSentText } from './printerPlace';
export {
  escapePrintHtml,
  escapeReportHtml,
  printInPage,
  receiptCss,
  receiptHtmlDocument,
  receiptMarkup,
  reportCss,
  reportHtmlDocument,
  reportMarkup,
  reportPageSize,
} from './html';
export { assertPrintScope, PRINT_SCOPE_CHANGED } from './printScope';
export { sendEscPos } from './transports/sendEscPos';
export { connectReceiptPrinter, disconnectReceiptPrinters, isReceiptPrinterConnected, listReceiptPrinters } from './transports/printers';
export { agentFetch, detectPrintAgent } from './transports/agentClient';
export { hasNativePrintTransport, printTransportKind } from './transports/transportKind';
export {
  ensureBluetoothPermission,
  listAndroidPrinters,
  openAppSettings,
  openBluetoothSettings,
  readBluetoothStatus,
} from './transports/androidBridge';
export { pickPrinter } from './printerChoice/pickPrinter';
export { loadPreferredPrinter, savePreferredPrinter, PREFERRED_PRINTER_KEY, PRINTER_CHANGED_EVENT } from './printerChoice/preferredPrinter';
export { readReceiptSettings, saveReceiptSettings } from './printerChoice/receiptSettingsStore';
export type { PrintDocument, PrintGuard, PrintTransportKind, ThermalPrinter } from './types';
export { ReceiptPrinterSettings } from './printerChoice/ReceiptPrinterSettings';
export {
  defaultReceiptDesign,
  normalizeReceiptDesign,
  readReceiptDesign,
  readStoreDescription,
  writeReceiptDesign,
  writeStoreDescription,
  type ReceiptDesign,
  buildReportEscPos,
  cleanReportText,
  formatReportNumber,
  isIsoDate,
  reportTitle,
  validateSalesReport,
  type PrintableSalesReport,
  type ReportPaper,
} from './escpos';
export { ReceiptDesignTab } from './receiptDesign/ReceiptDesignTab';
export { ReceiptDesignEditor } from './receiptDesign/ReceiptDesignEditor';
export { ReceiptPreview } from './receiptDesign/ReceiptPreview';
export { prepareReceiptLogo } from './receiptDesign/prepareReceiptLogo';
export { sampleReceiptTransaction } from './receiptDesign/sampleReceipt';
