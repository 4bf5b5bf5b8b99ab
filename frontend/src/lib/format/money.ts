// Money and counts as the system writes them: Indonesian digit grouping, "Rp " before amounts.
const indonesianNumber = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 3 });

// 1234567.5 → "1.234.567,5": full stop between thousands, comma before at most three decimals.
export function formatNumber(value: number): string {
  return indonesianNumber.format(value);
}

export function formatRupiah(value: number): string {
  return `Rp ${formatNumber(value)}`;
}
