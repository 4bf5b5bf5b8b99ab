// Money text: "Rp " and the amount with Indonesian grouping, at most three decimals.
const rupiahNumber = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 3 });

export function formatRupiah(value: number): string {
  return `Rp ${rupiahNumber.format(value)}`;
}
