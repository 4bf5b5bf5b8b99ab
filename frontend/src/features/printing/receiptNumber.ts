// The number a receipt prints: a device sale not yet synchronised has a negative id and prints as the
// screen names it ("Lokal #1"); a sale the server has recorded prints its server number.
export function receiptNumber(id: number): string {
  return id < 0 ? `Lokal #${Math.abs(id)}` : `#${id}`;
}
