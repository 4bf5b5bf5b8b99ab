// The root of every route: the desktop deep-link listener for print links, then the page.
import { Outlet } from 'react-router';
import { PrintReportLinkListener } from '@/features/report-print';

export function LinkIntakeRoot() {
  return (
    <>
      <PrintReportLinkListener />
      <Outlet />
    </>
  );
}
