// The change a cash payment gives back, shown before the sale is confirmed; never sent or stored.
export const CASH_RECEIVED_LABEL = 'Uang diterima';
export const CHANGE_LABEL = 'Kembalian';
export const SHORTFALL_LABEL = 'Uang kurang';

export type CashChange = { kind: 'change' | 'short'; amount: number } | null;

// Nothing to show until an amount was entered, or while there is nothing to pay.
export function cashChange(received: number | null, total: number): CashChange {
  if (received === null || !Number.isFinite(received) || total <= 0) return null;
  return received >= total ? { kind: 'change', amount: received - total } : { kind: 'short', amount: total - received };
}
