// Rupiah amounts as shop owners write them: "15rb", "15 ribu", "1,5 jt", "2.5 juta", "Rp 15.000", "15k", "20000".
const UNITS: Record<string, number> = { rb: 1e3, ribu: 1e3, k: 1e3, jt: 1e6, juta: 1e6, m: 1e9, miliar: 1e9, milyar: 1e9 };

const AMOUNT = /(?:^|\s)(rp\.?\s*)?(\d+(?:[.,]\d+)*)\s*(rb|ribu|k|jt|juta|m|miliar|milyar)?(?=\s|$|[^\p{L}\p{N}])/giu;

// Indonesian writing: "." groups thousands, "," marks decimals; with a unit, "1.5" is a decimal too.
function readNumber(digits: string, withUnit: boolean): number | null {
  if (/^\d{1,3}(\.\d{3})+(,\d+)?$/.test(digits)) return Number(digits.replace(/\./g, '').replace(',', '.'));
  if (/^\d{1,3}(,\d{3})+$/.test(digits) && !withUnit) return Number(digits.replace(/,/g, ''));
  if (/^\d+([.,]\d+)?$/.test(digits)) return Number(digits.replace(',', '.'));
  return null;
}

export interface Amount {
  value: number;
  // Where it stood in the text, so a label before it ("harga", "modal") can claim it.
  index: number;
  // Written as money (with "Rp" or a unit), not a bare count.
  money: boolean;
}

export function findAmounts(text: string): Amount[] {
  const out: Amount[] = [];
  for (const match of text.matchAll(AMOUNT)) {
    const [, rp, digits, unit] = match;
    const number = readNumber(digits, Boolean(unit));
    if (number === null) continue;
    const value = Math.round(number * (unit ? UNITS[unit.toLowerCase()] : 1));
    out.push({ value, index: match.index + match[0].indexOf(digits), money: Boolean(rp || unit) || value >= 1000 });
  }
  return out;
}

export function parseAmount(text: string): number | null {
  return findAmounts(text)[0]?.value ?? null;
}

// The amount written right after one of the labels ("harga 15rb", "modal: Rp 10.000").
export function amountAfter(text: string, labels: string[]): number | null {
  for (const label of labels) {
    const at = text.search(new RegExp(`(^|\\s)${label}(\\s|$)`));
    if (at < 0) continue;
    const next = findAmounts(text).find((a) => a.index > at && a.index - at <= label.length + 12);
    if (next) return next.value;
  }
  return null;
}
