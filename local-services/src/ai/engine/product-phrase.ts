// Finds the product a question names, through the shop's own product search: the whole phrase first, then
// shorter and shorter (a trailing word may name a variation: "kaos polos m").
import { callAiTool, type ToolContext } from '../tools/index.js';

export interface FoundProduct {
  id: number;
  name: string;
  price: number;
  cogs: number;
  stock: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
  variations: { id: number; name: string; price: number; cogs: number; stock: number }[];
}

const FILLER = new Set(
  'bantu cari carikan cek lihat tolong saya mau ingin dong ya yang apa berapa harga harganya produk di ke dari toko ini itu untuk tahu tau info informasi sih kah nya'.split(
    ' ',
  ),
);

export function productWords(phrase: string): string[] {
  return phrase.split(' ').filter((w) => w && !FILLER.has(w));
}

export function searchProducts(ctx: ToolContext, query: string, limit = 5): FoundProduct[] {
  const result = callAiTool(ctx, 'search_products', { query, limit });
  return result.ok ? ((result.value as { products: FoundProduct[] }).products ?? []) : [];
}

export function findProducts(ctx: ToolContext, words: string[], limit = 5): { products: FoundProduct[]; leftover: string[] } {
  for (let n = words.length; n >= 1; n--) {
    const products = searchProducts(ctx, words.slice(0, n).join(' '), limit);
    if (products.length) return { products, leftover: words.slice(n) };
  }
  // No run of words from the start matched: any single word of three letters or more.
  for (const word of words.filter((w) => w.length >= 3)) {
    const products = searchProducts(ctx, word, limit);
    if (products.length) return { products, leftover: [] };
  }
  return { products: [], leftover: words };
}

// The product the words name best: an exact name wins over the first match.
export function bestProduct(products: FoundProduct[], words: string[]): FoundProduct | null {
  const phrase = words.join(' ');
  return products.find((p) => p.name.toLowerCase() === phrase) ?? products[0] ?? null;
}
