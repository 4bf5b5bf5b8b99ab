// The HTML forms of the receipt and the sales report, and printing them through the page.
export { brandMarkPngDataUrl } from './brandMarkPng';
export { escapePrintHtml, escapeReportHtml } from './escapeHtml';
export { printInPage, PRINT_CANCELLED, PRINT_ROOT_ID, PRINT_STYLE_ID } from './printInPage';
export { receiptCss, receiptHtmlDocument, receiptMarkup, receiptPageSize } from './receiptHtml';
export { reportCss, reportHtmlDocument, reportMarkup, reportPageSize } from './reportHtml';
