// Money and count texts in the Indonesian number format: full stop between thousands, comma before decimals.

// The locale's default keeps at most three decimals.
const idNumber = new Intl.NumberFormat('id-ID');

export function formatIdNumber(value: number): string {
  return idNumber.format(value);
}

// 1250000.5 → "Rp 1.250.000,5"
export function formatRupiah(value: number): string {
  return `Rp ${idNumber.format(value)}`;
}
