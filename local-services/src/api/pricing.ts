// Sale arithmetic: bundle pricing of a line and the discount of a cart.

export interface PricedUnit {
  price: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
}

// The bundle applies when its size and price are above 0 and the line holds at least one whole bundle.
export function bundleApplies(unit: PricedUnit, quantity: number): boolean {
  const size = unit.bundle_quantity ?? 0;
  return size > 0 && (unit.bundle_price ?? 0) > 0 && quantity >= size;
}

export function lineTotal(unit: PricedUnit, quantity: number): number {
  if (!bundleApplies(unit, quantity)) return quantity * unit.price;
  const size = unit.bundle_quantity!;
  return Math.floor(quantity / size) * size * unit.bundle_price! + (quantity % size) * unit.price;
}

export type CartDiscount =
  | { kind: 'none' }
  | { kind: 'percent'; percent: number }
  | { kind: 'amount'; amount: number }
  | { kind: 'code'; code: string; type: 'individual_item' | 'for_all_item'; percentage: number; productId: number | null };

export interface PricedLine {
  productId: number;
  quantity: number;
  unitCogs: number;
  total: number;
}

export interface CartTotals {
  subtotal: number;
  discountAmount: number;
  totalAmount: number;
  profit: number;
  // Line totals after a per-item code; other discounts leave the lines as they are.
  lineTotals: number[];
  discountText: string | null;
}

export function priceCart(lines: PricedLine[], discount: CartDiscount): CartTotals {
  const subtotal = lines.reduce((sum, line) => sum + line.total, 0);
  let discountAmount = 0;
  let lineTotals = lines.map((line) => line.total);
  let discountText: string | null = null;
  switch (discount.kind) {
    case 'percent':
      discountAmount = (subtotal * Math.min(100, discount.percent)) / 100;
      discountText = `direct:${discount.percent}%`;
      break;
    case 'amount':
      discountAmount = Math.min(discount.amount, subtotal);
      discountText = `direct:Rp${Math.round(discountAmount)}`;
      break;
    case 'code':
      discountText = discount.code;
      if (discount.type === 'for_all_item') {
        discountAmount = (subtotal * discount.percentage) / 100;
      } else {
        lineTotals = lines.map((line) =>
          line.productId === discount.productId ? (line.total * (100 - discount.percentage)) / 100 : line.total,
        );
        discountAmount = lines.reduce((sum, line, i) => sum + line.total - lineTotals[i], 0);
      }
      break;
    case 'none':
      break;
  }
  const totalAmount = Math.max(0, subtotal - discountAmount);
  const cost = lines.reduce((sum, line) => sum + line.unitCogs * line.quantity, 0);
  return { subtotal, discountAmount, totalAmount, profit: Math.round(totalAmount - cost), lineTotals, discountText };
}
