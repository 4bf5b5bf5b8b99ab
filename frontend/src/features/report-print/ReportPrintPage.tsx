// The report print page of an AI print job: the report shown, then printed once from this device on its paper.
import type { PrintableSalesReport } from '@/features/printing';
import { ReportPreview } from './ReportPreview';
import * as text from './reportPrintTexts';
import { useReportPrintPage } from './useReportPrintPage';
import type { PrintJob } from './printJobs';

const BUTTON = 'rounded-md border border-separator px-4 py-2 text-sm font-medium disabled:opacity-50';

function statusLine(job: PrintJob, expired: boolean): string {
  if (job.status === 'pending') return expired ? text.STATUS_EXPIRED : text.STATUS_PENDING;
  if (job.status === 'claimed') return text.STATUS_CLAIMED;
  if (job.status === 'submitted') return text.STATUS_SUBMITTED;
  return text.STATUS_FAILED;
}

export default function ReportPrintPage() {
  const page = useReportPrintPage();
  const { job, error, loading, sending, expired } = page;
  return (
    <div className="flex flex-col gap-4 p-4">
      <h1 className="text-2xl font-bold tracking-tight">{text.PAGE_HEADING}</h1>
      {page.view === 'invalid' && (
        <p role="alert" className="text-sm text-danger">
          {text.LINK_INVALID}
        </p>
      )}
      {page.view === 'waiting' && <p className="text-sm">{text.WAITING_FOR_ADMIN}</p>}
      {page.view === 'other-store' && (
        <p role="alert" className="text-sm text-warning">
          {text.OTHER_STORE_LINK}
        </p>
      )}
      {page.view === 'job' && (
        <>
          {loading && <p role="status">{text.LOADING_REPORT}</p>}
          {job && (
            <>
              <p className="text-sm">
                {text.PAPER_PREFIX}
                {text.PAPER_NAMES[job.paper] ?? job.paper}
              </p>
              <ReportPreview report={job.report as PrintableSalesReport} />
              <p role="status" className="text-sm">
                {statusLine(job, expired)}
              </p>
              {job.paper === 'a4' && <p className="text-sm text-default-600">{text.A4_NOTE}</p>}
              <div>
                <button
                  type="button"
                  className={`${BUTTON} bg-accent text-accent-foreground`}
                  disabled={sending || expired || job.status !== 'pending' || page.attempted}
                  onClick={() => void page.print()}
                >
                  {sending ? text.SENDING : text.PRINT_BUTTON}
                </button>
              </div>
            </>
          )}
          {error && (
            <p role="alert" className="text-sm text-danger">
              ⚠ {error}
            </p>
          )}
          <div>
            <button type="button" className={BUTTON} disabled={sending || loading} onClick={page.reload}>
              {text.RELOAD_BUTTON}
            </button>
          </div>
        </>
      )}
    </div>
  );
}
