// Which products carry the revenue: the report's two product lists merged, highest revenue first.
import type { ProductSales, SummaryReport } from '@/lib/api/records';

export interface ProductContribution {
  products: ProductSales[];
  total: number;
  leader: ProductSales | null;
  share: number;
}

export function productContribution(
  summary: Pick<SummaryReport, 'top_5_products' | 'underperforming_products'> | null,
): ProductContribution {
  // A product in both lists keeps its first place and takes the later entry's figures.
  const merged = new Map<number, ProductSales>();
  for (const product of [...(summary?.top_5_products ?? []), ...(summary?.underperforming_products ?? [])]) {
    merged.set(product.product_id, product);
  }
  // Array sort is stable: equal revenues keep their merged order.
  const products = [...merged.values()].sort((a, b) => b.total_revenue - a.total_revenue);
  const total = products.reduce((sum, product) => sum + product.total_revenue, 0);
  const leader = products[0] ?? null;
  return { products, total, leader, share: leader && total > 0 ? (leader.total_revenue / total) * 100 : 0 };
}
