// The period every read tool takes: a named period of the shop's calendar, or two local dates.
import { z } from 'zod';
import { ToolError } from './errors.js';
import { customPeriod, daysBetween, isCalendarDate, MAX_PERIOD_DAYS, PERIOD_KEYS, periodOf, type Period } from './periods.js';

export const periodInput = z.object({
  period: z.enum(PERIOD_KEYS).optional().describe('Periode bernama menurut kalender Asia/Jakarta'),
  start_date: z.string().optional().describe('Tanggal awal YYYY-MM-DD (waktu Jakarta), bersama end_date'),
  end_date: z.string().optional().describe('Tanggal akhir YYYY-MM-DD (waktu Jakarta), termasuk'),
});
export type PeriodInput = z.infer<typeof periodInput>;

export const DEFAULT_PERIOD = 'last_30_days';
const BAD_RANGE = 'Rentang tanggal tidak valid.';

export function resolvePeriod(input: PeriodInput, now: Date): Period {
  if (input.start_date !== undefined || input.end_date !== undefined) {
    const { start_date: start, end_date: end } = input;
    if (!start || !end || !isCalendarDate(start) || !isCalendarDate(end) || start > end) throw new ToolError('invalid_input', BAD_RANGE);
    if (daysBetween(start, end) > MAX_PERIOD_DAYS) {
      throw new ToolError('invalid_input', `Rentang tanggal paling panjang ${MAX_PERIOD_DAYS} hari.`);
    }
    return customPeriod(start, end);
  }
  return periodOf(input.period ?? DEFAULT_PERIOD, now);
}
