// AI report printing: the background poller, the printer tab's switch, the report print page and its link.
export { AiReportPrintPoller } from './AiReportPrintPoller';
export { AiReportPrintToggle } from './AiReportPrintToggle';
export { PrintReportLinkListener } from './PrintReportLinkListener';
export { parsePrintReportLink } from './printReportLink';
