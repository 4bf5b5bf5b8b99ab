// The value of a date-and-time input ("2025-03-04T09:05"): a local time to the minute.

function pad(value: number): string {
  return String(value).padStart(2, '0');
}

// The value of a date-and-time field ("2025-03-04T09:05") for a local time, to the minute.
export function localMinuteText(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

// The local time a date-and-time field's value names; null for an empty or unreadable value.
export function parseLocalMinute(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(text);
  if (!match) return null;
  const [, year, month, day, hours, minutes, seconds] = match.map(Number);
  const date = new Date(year, month - 1, day, hours, minutes, Number.isNaN(seconds) ? 0 : seconds);
  return Number.isNaN(date.getTime()) || date.getMonth() !== month - 1 ? null : date;
}
