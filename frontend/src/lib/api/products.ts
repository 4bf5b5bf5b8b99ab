import { apiUrl } from './api';
import { readResourcePage, type PageOptions } from './readResourcePage';
import type { PageResult, Product, ProductInput, ProductPageSummary, StockMovement } from './records';
import { imageForm, requestJson, requestNothing, ResponseError, withQuery } from './request';

const PRODUCTS_URL = apiUrl('/products');
const INVENTORY_URL = apiUrl('/inventory');

export function pageProducts<Row = Product>(options: PageOptions = {}): Promise<PageResult<Row, ProductPageSummary>> {
  return readResourcePage(PRODUCTS_URL, options);
}

export function getProduct(id: number, signal?: AbortSignal): Promise<Product> {
  return requestJson(`${PRODUCTS_URL}/${id}`, { signal, failure: 'Failed to fetch product' });
}

const NOT_FOUND = 404;

// null when the store no longer has the product (it was deleted after being sold).
export async function findProduct(id: number, signal?: AbortSignal): Promise<Product | null> {
  try {
    return await getProduct(id, signal);
  } catch (failure) {
    if (failure instanceof ResponseError && failure.status === NOT_FOUND) return null;
    throw failure;
  }
}

export function createProduct(body: ProductInput): Promise<Product> {
  return requestJson(PRODUCTS_URL, { method: 'POST', json: body, failure: 'Failed to create product' });
}

export function updateProduct(id: number, body: Partial<Product>): Promise<Product> {
  return requestJson(`${PRODUCTS_URL}/${id}`, {
    method: 'PATCH',
    json: body,
    failure: { responseText: 'Failed to update product' },
  });
}

export function deleteProduct(id: number): Promise<void> {
  return requestNothing(`${PRODUCTS_URL}/${id}`, { method: 'DELETE', failure: 'Failed to delete product' });
}

export async function uploadProductPhoto(id: number, file: File): Promise<unknown> {
  const form = imageForm(file);
  return requestJson(`${PRODUCTS_URL}/${id}/photo/upload-url`, {
    method: 'POST',
    form,
    failure: { responseText: 'Failed to upload photo' },
  });
}

export function adjustStock(productId: number, newStock: number, reason: string, productVariationId?: number): Promise<void> {
  const body: Record<string, unknown> = { product_id: productId, new_stock: newStock, reason };
  if (productVariationId !== undefined) body.product_variation_id = productVariationId;
  return requestNothing(`${INVENTORY_URL}/adjustments`, {
    method: 'POST',
    json: body,
    failure: { errorElse: 'Gagal menyesuaikan stok' },
  });
}

export function listStockMovements(productId: number): Promise<StockMovement[]> {
  const query = new URLSearchParams({ product_id: String(productId) });
  return requestJson(withQuery(`${INVENTORY_URL}/movements`, query), { failure: 'Gagal memuat riwayat stok' });
}
