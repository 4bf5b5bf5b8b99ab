// The desktop deep link `lumaro://print-report?job=…&store=…`, read strictly into the report print page's path.
export const REPORT_PRINT_PATH = '/laporan/cetak';
const LINK_SCHEME = 'lumaro:';
const LINK_HOST = 'print-report';
// Looser than the API's UUIDs on purpose: the page itself checks the ids again.
const HEX_ID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export function parsePrintReportLink(link: unknown): string | null {
  if (typeof link !== 'string') return null;
  let url: URL;
  try {
    url = new URL(link);
  } catch {
    return null;
  }
  // A bare "#" leaves the parsed fragment empty, so the text itself is checked.
  if (link.includes('#')) return null;
  if (url.protocol !== LINK_SCHEME || url.host !== LINK_HOST || url.hostname !== LINK_HOST) return null;
  if (url.pathname !== '' && url.pathname !== '/') return null;
  if (url.username !== '' || url.password !== '' || url.port !== '') return null;
  const job = url.searchParams.get('job');
  const store = url.searchParams.get('store');
  if (!job || !store || !HEX_ID.test(job) || !HEX_ID.test(store)) return null;
  return `${REPORT_PRINT_PATH}?${new URLSearchParams({ job, store })}`;
}
