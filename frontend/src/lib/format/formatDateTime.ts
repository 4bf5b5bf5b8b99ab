// Date-time text of lists and dialogs: local time, Indonesian, day, short month, year, hour and minute.

// `hourCycle` rather than `hour12: false`, which some engines render as "24.00" at midnight.
const DATE_TIME_OPTIONS: Intl.DateTimeFormatOptions = {
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
};

let formatter: Intl.DateTimeFormat | null = null;

export function formatInstant(date: Date): string {
  formatter ??= new Intl.DateTimeFormat('id-ID', DATE_TIME_OPTIONS);
  return formatter.format(date);
}

// "-" for an absent, empty or unreadable time (formatting an invalid date would throw).
export function formatDateTime(value: string | null | undefined): string {
  if (!value) return '-';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '-' : formatInstant(date);
}
