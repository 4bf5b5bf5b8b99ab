// Slots read from a normalised question: the period (Asia/Jakarta calendar) and the paper of a print.
import { lastDays, MAX_PERIOD_DAYS, periodOf, type Paper, type Period, type PeriodKey } from '../tools/index.js';

const NAMED: [RegExp, PeriodKey][] = [
  [/\bhari ini\b|\bsekarang\b/, 'today'],
  [/\bkemarin\b/, 'yesterday'],
  [/\bminggu (ini|sekarang)\b/, 'this_week'],
  [/\bminggu (lalu|kemarin|sebelumnya)\b/, 'last_week'],
  [/\bseminggu (terakhir|ini|belakangan)\b/, 'last_7_days'],
  [/\bsebulan (terakhir|ini|belakangan)\b/, 'last_30_days'],
  [/\bbulan (ini|sekarang)\b/, 'this_month'],
  [/\bbulan (lalu|kemarin|sebelumnya)\b/, 'last_month'],
  [/\btahun ini\b/, 'this_year'],
];

export type PeriodSlot = { ok: true; period: Period; key: PeriodKey | null } | { ok: false; error: string } | null;

export function readPeriod(text: string, now: Date): PeriodSlot {
  const days = /\b(\d{1,4}) (hari|minggu|bulan) (terakhir|belakangan|ke belakang)\b/.exec(text);
  if (days) {
    const count = Number(days[1]) * (days[2] === 'minggu' ? 7 : days[2] === 'bulan' ? 30 : 1);
    if (count < 1 || count > MAX_PERIOD_DAYS)
      return { ok: false, error: `Periode paling panjang ${MAX_PERIOD_DAYS} hari. Coba periode yang lebih pendek.` };
    const key = count === 7 ? 'last_7_days' : count === 30 ? 'last_30_days' : null;
    return { ok: true, period: key ? periodOf(key, now) : lastDays(count, now), key };
  }
  for (const [pattern, key] of NAMED) if (pattern.test(text)) return { ok: true, period: periodOf(key, now), key };
  return null;
}

export function readPaper(text: string): Paper | null {
  if (/\b58\s?(mm)?\b/.test(text)) return '58mm';
  if (/\b80\s?(mm)?\b/.test(text)) return '80mm';
  if (/\ba4\b/.test(text)) return 'a4';
  return null;
}
