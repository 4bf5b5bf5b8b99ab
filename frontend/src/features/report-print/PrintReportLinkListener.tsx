// Opens the report print page for `lumaro:` print-report links (shell edition): empty (renders nothing) until report print jobs are built.
export function PrintReportLinkListener() {
  return null;
}
