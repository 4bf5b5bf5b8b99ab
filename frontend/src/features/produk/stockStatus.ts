// A product's stock status, from its stock alone.
export const LOW_STOCK_BELOW = 10;

export interface StockStatus {
  label: 'Habis' | 'Stok Menipis' | 'Tersedia';
  color: 'danger' | 'warning' | 'success';
}

// Negative stock (not expected from the API) counts as running low, not as sold out.
export function stockStatus(stock: number): StockStatus {
  if (stock === 0) return { label: 'Habis', color: 'danger' };
  if (stock < LOW_STOCK_BELOW) return { label: 'Stok Menipis', color: 'warning' };
  return { label: 'Tersedia', color: 'success' };
}
