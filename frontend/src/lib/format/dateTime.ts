// Instants as local Indonesian date-and-time texts.

// 'h23' rather than hour12: false, which some engines render as "24.00" at midnight.
const shortDateTime = new Intl.DateTimeFormat('id-ID', {
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
});

function readInstant(time: string | null | undefined): Date | null {
  if (!time) return null;
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? null : date;
}

// "14 Des 2026, 10.30" in the device's time zone; "-" for an absent or unreadable time.
export function formatDateTime(time: string | null | undefined): string {
  const date = readInstant(time);
  return date ? shortDateTime.format(date) : '-';
}

// The Indonesian locale's default date-and-time form ("14/12/2026, 10.30.00"); "-" when unreadable.
export function formatLocalDateTime(time: string | Date | null | undefined): string {
  const date = time instanceof Date ? time : readInstant(time);
  return date && !Number.isNaN(date.getTime()) ? date.toLocaleString('id-ID') : '-';
}
