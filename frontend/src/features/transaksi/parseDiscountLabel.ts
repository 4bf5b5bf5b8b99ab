// Reads the stored discount text of a sale into the edit dialog's discount choice.

export type DiscountMode = 'none' | 'percent' | 'amount' | 'code';

export interface DiscountChoice {
  mode: DiscountMode;
  code: string;
  value: number;
}

const DIRECT_PERCENT = /^direct:(\d+(?:\.\d+)?)%$/;
const DIRECT_AMOUNT = /^direct:Rp(\d+(?:\.\d+)?)$/;

export const DIRECT_PREFIX = 'direct:';

export function parseDiscountLabel(text: string | null | undefined): DiscountChoice {
  if (!text) return { mode: 'none', code: '', value: 0 };
  const percent = DIRECT_PERCENT.exec(text);
  if (percent) return { mode: 'percent', code: '', value: Number(percent[1]) };
  const amount = DIRECT_AMOUNT.exec(text);
  if (amount) return { mode: 'amount', code: '', value: Number(amount[1]) };
  return { mode: 'code', code: text, value: 0 };
}
