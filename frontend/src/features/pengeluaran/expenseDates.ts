// Expense dates are calendar dates carried as that date at 00:00:00.000 UTC. They are read back through
// the UTC calendar, never through local time, so the date shown is the date stored in every time zone.

const CALENDAR_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

const pad = (value: number, width = 2) => String(value).padStart(width, '0');

// A stored time as its UTC calendar date (YYYY-MM-DD); '' when there is none or it cannot be read.
export function storedCalendarDate(time: string | null | undefined): string {
  if (!time) return '';
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? '' : date.toISOString().slice(0, 10);
}

// The date the expense is sent as: D at 00:00:00.000 UTC.
export function calendarDateInstant(date: string): string {
  return `${date}T00:00:00.000Z`;
}

// Today on the device's own calendar: an expense entered at 05:00 in Jakarta belongs to that day,
// not to the UTC date, which is still yesterday there.
export function localToday(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

// Whether a YYYY-MM-DD text names a real date.
export function isCalendarDate(text: string): boolean {
  const match = CALENDAR_DATE.exec(text);
  if (!match) return false;
  const date = new Date(Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])));
  return date.toISOString().slice(0, 10) === text;
}
