// Small checks shared by the chart and draft readers of an assistant answer.

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

const DATE_FORM = /^\d{4}-\d{2}-\d{2}$/;

// A YYYY-MM-DD text that names a real day: it parses and formats back to the same text (no 30 February).
export function isCalendarDate(text: string): boolean {
  if (!DATE_FORM.test(text)) return false;
  const time = Date.parse(`${text}T00:00:00Z`);
  return Number.isFinite(time) && new Date(time).toISOString().slice(0, 10) === text;
}
