// Inputs of the receipt builders. The transaction types are structural: the
// API client's Transaction and TransactionItem records fit them as they are.

/** A store logo as the printer receives it: rows of ceil(width / 8) bytes, top row first, MSB leftmost, 1 = black. */
export interface LogoRaster {
  width: number;
  height: number;
  data: Uint8Array;
}

export interface ReceiptTransactionItem {
  product_name?: string | null;
  quantity: number;
  price: number;
}

export interface ReceiptTransaction {
  id: number;
  created_at?: string | null;
  payment_method?: string | null;
  items?: readonly ReceiptTransactionItem[] | null;
  total_amount: number;
}
