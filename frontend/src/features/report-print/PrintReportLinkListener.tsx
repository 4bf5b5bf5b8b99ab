// Opens the report print page for `lumaro:` print-report links (shell edition). Renders nothing.
export function PrintReportLinkListener() {
  return null;
}
