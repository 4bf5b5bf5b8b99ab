// The time of a sale or expense as a text that sorts in time order, shared by the views in memory and the
// sale times stored beside the rows, so both order and bound the rows alike.
// Instants in this one form compare as text in time order; most rows already carry it.
const CANONICAL_INSTANT = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;
export const NO_TIME = '';

// The row's time as a canonical instant, or NO_TIME (which sorts last) when it cannot be read.
export function timeKey(value: unknown): string {
  if (typeof value !== 'string') return NO_TIME;
  if (CANONICAL_INSTANT.test(value)) return value;
  const time = Date.parse(value);
  return Number.isNaN(time) ? NO_TIME : new Date(time).toISOString();
}

export const boundKey = (time: number) => new Date(time).toISOString();
