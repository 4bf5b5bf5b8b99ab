// Calendar dates (an expense's date) carried as that date at 00:00 UTC, shown as the date alone and read
// through the UTC calendar, so the day shown is the day stored in every time zone.

const calendarDate = new Intl.DateTimeFormat('id-ID', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' });

// "2026-12-14T00:00:00.000Z" → "14 Des 2026"; "-" for an absent or unreadable date.
export function formatCalendarDate(time: string | null | undefined): string {
  if (!time) return '-';
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? '-' : calendarDate.format(date);
}
