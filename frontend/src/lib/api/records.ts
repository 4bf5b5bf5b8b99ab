// JSON records of the remote API (lower snake case keys, money in rupiah, instants as ISO 8601 UTC).

export type SalesPaymentMethod = 'cash' | 'qris' | 'transfer_bank' | 'kredit';
export type ExpensePaymentMethod = 'cash' | 'qris' | 'transfer' | 'kartu';
export type ExpenseCategory = 'tagihan' | 'operasional' | 'pembelian' | 'gaji' | 'lainnya';
export type DiscountType = 'individual_item' | 'for_all_item';
export type SyncStatus = 'pending' | 'synced';

export interface ProductVariation {
  id: number;
  name: string;
  description: string | null;
  price: number;
  cogs: number;
  stock: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
}

export interface Product {
  id: number;
  name: string;
  price: number;
  cogs: number;
  description: string | null;
  stock: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
  photo_url: string | null;
  variations?: ProductVariation[];
}

export type ProductInput = Pick<Product, 'name' | 'price' | 'cogs' | 'description' | 'stock' | 'bundle_quantity' | 'bundle_price'>;

export interface StockMovement {
  id: number;
  created_at: string;
  stock_before: number;
  stock_after: number;
  reason: string;
}

export interface TransactionItem {
  id: number;
  transaction_id: number;
  product_id: number;
  product_variation_id: number | null;
  quantity: number;
  price: number;
  product_name: string;
  variation_name: string | null;
  variation_description: string | null;
}

export interface Transaction {
  id: number;
  items?: TransactionItem[];
  total_amount: number;
  profit: number | null;
  discount: string | null;
  created_at: string;
  payment_method: SalesPaymentMethod | null;
  voided_at: string | null;
  void_reason: string | null;
  sync_status?: SyncStatus;
  item_count?: number;
}

export interface CheckoutItem {
  product_id: number;
  quantity: number;
  product_variation_id?: number;
}

export interface OfflineReceipt {
  total_amount: number;
  profit: number;
  items: { product_id: number; product_variation_id: number | null; quantity: number; price: number }[];
}

export interface CheckoutRequest {
  items: CheckoutItem[];
  payment_method: SalesPaymentMethod;
  discount_code?: string;
  discount_percent?: number;
  discount_amount?: number;
  created_at?: string;
  idempotency_key: string;
  offline_receipt?: OfflineReceipt;
}

export interface TransactionUpdate {
  items: CheckoutItem[];
  payment_method?: SalesPaymentMethod;
  discount_code?: string;
  discount_percent?: number;
  discount_amount?: number;
  created_at?: string;
}

export interface Discount {
  id: number;
  name: string;
  code: string;
  type: DiscountType;
  percentage: number;
  product_id: number | null;
}

// A discount for every item carries no product.
export type DiscountInput = Omit<Discount, 'id' | 'product_id'> & { product_id?: number | null };

export interface Expense {
  id: number;
  amount: number;
  description: string | null;
  date: string;
  category: ExpenseCategory | null;
  payment_method: ExpensePaymentMethod | null;
}

export type ExpenseInput = Omit<Expense, 'id'>;

export interface TransactionPageSummary {
  total: number;
  totalAmount: number;
  totalProfit: number;
  average: number;
}

export interface ProductPageSummary {
  total: number;
  inStock?: number;
  lowStock?: number;
  outOfStock?: number;
}

export interface ExpensePageSummary {
  total: number;
  totalAmount: number;
  average: number;
}

export interface CountSummary {
  total: number;
}

export type PageSummary = TransactionPageSummary | ProductPageSummary | ExpensePageSummary | CountSummary;

export interface PageResult<Row = unknown, Summary = PageSummary> {
  data: Row[];
  total: number;
  offset: number;
  limit: number;
  summary: Summary;
}

export type TransactionRow = Omit<Transaction, 'items' | 'void_reason'> & { item_count: number };
export type ProductRow = Omit<Product, 'variations'>;
export type CatalogProductRow = Omit<ProductRow, 'cogs'>;
export type SelectorProductRow = Pick<Product, 'id' | 'name'>;

export interface ChartPoint {
  date: string;
  revenue: number;
  profit: number;
  expenses: number;
}

export interface ProductSales {
  product_id: number;
  product_name: string;
  total_revenue: number;
  quantity_sold: number;
}

export interface SummaryReport {
  total_revenue: number;
  total_profit: number;
  average_transaction: number;
  total_expenses: number;
  chart_data: ChartPoint[];
  top_5_products: ProductSales[];
  underperforming_products: ProductSales[];
}

export interface OfflineMutationRequest {
  key: string;
  organization_id: string;
  resource: string;
  method: string;
  id: number | null;
  body: unknown;
  before: unknown;
}
