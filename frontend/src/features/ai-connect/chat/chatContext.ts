// The period and time of the store data an answer was built from, and the line that shows them.
export interface ChatContext {
  generated_at: string;
  period_start: string;
  period_end: string;
}

const isDateText = (value: unknown): value is string => typeof value === 'string' && !Number.isNaN(Date.parse(value));

export function readChatContext(value: unknown): ChatContext | null {
  if (typeof value !== 'object' || value === null) return null;
  const { generated_at, period_start, period_end } = value as Record<string, unknown>;
  if (!isDateText(generated_at) || !isDateText(period_start) || !isDateText(period_end)) return null;
  return { generated_at, period_start, period_end };
}

const ZONE = 'Asia/Jakarta';
const DATE = new Intl.DateTimeFormat('id-ID', { dateStyle: 'short', timeZone: ZONE });
const TIME = new Intl.DateTimeFormat('id-ID', { hour: '2-digit', minute: '2-digit', hourCycle: 'h23', timeZone: ZONE });

export function contextLineText(context: ChatContext): string {
  const start = DATE.format(new Date(context.period_start));
  const end = DATE.format(new Date(context.period_end));
  return `Data penjualan ${start}–${end} · Diperbarui ${TIME.format(new Date(context.generated_at))} WIB`;
}
