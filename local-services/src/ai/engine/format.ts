// How the assistant writes figures: rupiah and counts in the Indonesian grouping, short dates.
const NUMBER = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 0 });
const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'Mei', 'Jun', 'Jul', 'Agu', 'Sep', 'Okt', 'Nov', 'Des'];

export const rupiah = (value: number) => (value < 0 ? `-Rp ${NUMBER.format(-value)}` : `Rp ${NUMBER.format(value)}`);
export const count = (value: number) => NUMBER.format(value);

export function shortDate(date: string): string {
  const [, m, d] = date.split('-').map(Number);
  return `${d} ${SHORT_MONTHS[m - 1]}`;
}

export function percentChange(now: number, before: number): string | null {
  if (before === 0) return null;
  const change = Math.round(((now - before) / before) * 100);
  return change >= 0 ? `naik ${change}%` : `turun ${-change}%`;
}
