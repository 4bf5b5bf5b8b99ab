// Calendar periods of the shop's own time zone (Asia/Jakarta, UTC+7 all year), as inclusive ranges of local dates
// and the UTC instants that bound them, which is how sales are stored.
export const SHOP_TIME_ZONE = 'Asia/Jakarta';
const OFFSET_MS = 7 * 3_600_000;
const DAY_MS = 86_400_000;
// The longest period a tool reads at once; a longer "N hari terakhir" is refused rather than cut silently.
export const MAX_PERIOD_DAYS = 366;

export const PERIOD_KEYS = [
  'today',
  'yesterday',
  'this_week',
  'last_week',
  'last_7_days',
  'last_30_days',
  'this_month',
  'last_month',
  'this_year',
] as const;
export type PeriodKey = (typeof PERIOD_KEYS)[number];

export interface Period {
  // Local calendar dates, YYYY-MM-DD, both included.
  start_date: string;
  end_date: string;
  label: string;
}

export interface Bounds {
  // UTC instants: start included, end excluded.
  start: string;
  end: string;
}

const MONTHS = ['Januari', 'Februari', 'Maret', 'April', 'Mei', 'Juni', 'Juli', 'Agustus', 'September', 'Oktober', 'November', 'Desember'];

const toDate = (ms: number) => new Date(ms).toISOString().slice(0, 10);
const dateMs = (date: string) => Date.parse(`${date}T00:00:00.000Z`);

export function localDate(instant: Date): string {
  return toDate(instant.getTime() + OFFSET_MS);
}

export function addDays(date: string, days: number): string {
  return toDate(dateMs(date) + days * DAY_MS);
}

export function daysBetween(start: string, end: string): number {
  return Math.round((dateMs(end) - dateMs(start)) / DAY_MS) + 1;
}

export function isCalendarDate(text: string): boolean {
  return /^\d{4}-\d{2}-\d{2}$/.test(text) && !Number.isNaN(dateMs(text)) && toDate(dateMs(text)) === text;
}

// Monday starts the week, as shop owners here count it.
function weekStart(date: string): string {
  const weekday = (new Date(dateMs(date)).getUTCDay() + 6) % 7;
  return addDays(date, -weekday);
}

function monthStart(date: string): string {
  return `${date.slice(0, 7)}-01`;
}

function monthEnd(date: string): string {
  const [y, m] = date.split('-').map(Number);
  return toDate(Date.UTC(y, m, 0));
}

export function formatDate(date: string): string {
  const [y, m, d] = date.split('-').map(Number);
  return `${d} ${MONTHS[m - 1]} ${y}`;
}

export function monthLabel(date: string): string {
  const [y, m] = date.split('-').map(Number);
  return `${MONTHS[m - 1]} ${y}`;
}

export function rangeLabel(start: string, end: string): string {
  if (start === end) return formatDate(start);
  const [sy, sm, sd] = start.split('-').map(Number);
  if (start.slice(0, 7) === end.slice(0, 7)) return `${sd}–${formatDate(end)}`;
  if (sy === Number(end.slice(0, 4))) return `${sd} ${MONTHS[sm - 1]} – ${formatDate(end)}`;
  return `${formatDate(start)} – ${formatDate(end)}`;
}

const NAMES: Record<PeriodKey, string> = {
  today: 'hari ini',
  yesterday: 'kemarin',
  this_week: 'minggu ini',
  last_week: 'minggu lalu',
  last_7_days: '7 hari terakhir',
  last_30_days: '30 hari terakhir',
  this_month: 'bulan ini',
  last_month: 'bulan lalu',
  this_year: 'tahun ini',
};

export function periodOf(key: PeriodKey, now: Date): Period {
  const today = localDate(now);
  const range = ((): [string, string] => {
    switch (key) {
      case 'today':
        return [today, today];
      case 'yesterday':
        return [addDays(today, -1), addDays(today, -1)];
      case 'this_week':
        return [weekStart(today), today];
      case 'last_week':
        return [addDays(weekStart(today), -7), addDays(weekStart(today), -1)];
      case 'last_7_days':
        return [addDays(today, -6), today];
      case 'last_30_days':
        return [addDays(today, -29), today];
      case 'this_month':
        return [monthStart(today), today];
      case 'last_month': {
        const end = addDays(monthStart(today), -1);
        return [monthStart(end), end];
      }
      case 'this_year':
        return [`${today.slice(0, 4)}-01-01`, today];
    }
  })();
  return { start_date: range[0], end_date: range[1], label: `${NAMES[key]} (${rangeLabel(range[0], range[1])})` };
}

// The N days up to today, today included.
export function lastDays(days: number, now: Date): Period {
  const today = localDate(now);
  const start = addDays(today, -(days - 1));
  return { start_date: start, end_date: today, label: `${days} hari terakhir (${rangeLabel(start, today)})` };
}

export function customPeriod(start: string, end: string): Period {
  return { start_date: start, end_date: end, label: rangeLabel(start, end) };
}

// The period as long again just before this one, to compare with.
export function previousPeriod(period: Period): Period {
  const days = daysBetween(period.start_date, period.end_date);
  return customPeriod(addDays(period.start_date, -days), addDays(period.start_date, -1));
}

export function boundsOf(period: Period): Bounds {
  return {
    start: new Date(dateMs(period.start_date) - OFFSET_MS).toISOString(),
    end: new Date(dateMs(addDays(period.end_date, 1)) - OFFSET_MS).toISOString(),
  };
}

export function weekOf(date: string): Period {
  const start = weekStart(date);
  const end = addDays(start, 6);
  return { start_date: start, end_date: end, label: `Minggu ${rangeLabel(start, end)}` };
}

export function monthOf(date: string): Period {
  return { start_date: monthStart(date), end_date: monthEnd(date), label: monthLabel(date) };
}

// Every date of the period, in order.
export function datesOf(period: Period): string[] {
  const out: string[] = [];
  for (let d = period.start_date; d <= period.end_date; d = addDays(d, 1)) out.push(d);
  return out;
}
