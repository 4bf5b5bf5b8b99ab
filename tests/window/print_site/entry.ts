// The print test page of the window tests: the web application's receipt and report documents and its
// in-page printing, built from its sources, with a record of the page's print events.
import { printInPage } from '../../../frontend/src/features/printing/html/printInPage';
import { reportCss, reportHtmlDocument, reportMarkup, reportPageSize } from '../../../frontend/src/features/printing/html/reportHtml';
import { receiptMarkup } from '../../../frontend/src/features/printing/html/receiptHtml';

type Report = Parameters<typeof reportMarkup>[0];
type Paper = Parameters<typeof reportMarkup>[1];

const elements = () => document.querySelectorAll('#lumaro-print-root, #lumaro-print-style').length;

// Each print event with the print elements present at that moment (this listener runs before any of the page's).
const events: { type: string; elements: number }[] = [];
for (const type of ['beforeprint', 'afterprint']) {
  window.addEventListener(type, () => events.push({ type, elements: elements() }));
}

Object.assign(window, {
  printTest: {
    events,
    elements,
    receipt: (...args: Parameters<typeof receiptMarkup>) => printInPage(...args),
    report: (report: Report, paper: Paper) =>
      printInPage(
        {
          markup: reportMarkup(report, paper),
          css: reportCss(paper),
          pageSize: reportPageSize(paper),
          html: reportHtmlDocument(report, paper),
          title: 'Laporan',
        },
        null,
        () => true,
      ),
  },
});
