// Intents about the catalogue: products low on stock, and prices through the shop's product search.
import { LOW_STOCK_BELOW } from '../../tools/index.js';
import { count, rupiah } from '../format.js';
import { readTool, type Intent, type Question } from '../intent.js';
import { hasPhrase, hasWord } from '../normalize.js';
import { bestProduct, findProducts, productWords, type FoundProduct } from '../product-phrase.js';
import { chart } from '../reply.js';
import type { LowStock, Ranked } from './figures.js';

interface StockCounts {
  products: number;
  low_stock: number;
  out_of_stock: number;
}

// The whole catalogue by stock state, beside the list of what runs low.
function inventoryChart(q: Question) {
  const counts = readTool<StockCounts>(q, 'store_overview');
  if (counts.products === 0) return null;
  return chart({
    id: 'inventory_status',
    type: 'donut',
    unit: 'count',
    title: 'Status stok produk',
    description: `Jumlah produk dengan stok aman, menipis (di bawah ${LOW_STOCK_BELOW}) dan habis.`,
    note: '',
    labels: ['Stok aman', 'Menipis', 'Habis'],
    series: [{ name: 'Produk', values: [counts.products - counts.low_stock - counts.out_of_stock, counts.low_stock, counts.out_of_stock] }],
  });
}

export const lowStock: Intent = {
  name: 'low_stock',
  match: (q) =>
    /\bstok\w* (yang )?(menipis|tipis|sedikit|habis|hampir habis|rendah|kurang|mau habis)\b/.test(q.text) ||
    hasWord(q.text, 'restock', 'restok') ||
    hasPhrase(q.text, 'perlu dibeli', 'perlu dipesan', 'harus dibeli', 'stok menipis'),
  answer(q) {
    const low = readTool<LowStock>(q, 'low_stock', { limit: 20 });
    const inventory = inventoryChart(q);
    if (low.products.length === 0) {
      return { text: `Tidak ada produk dengan stok di bawah ${LOW_STOCK_BELOW}. Stok aman.`, charts: inventory ? [inventory] : [] };
    }
    const line = (p: LowStock['products'][number]) => {
      const parts = p.variations.length ? ` (${p.variations.map((v) => `${v.name} ${count(v.stock)}`).join(', ')})` : '';
      return `- ${p.name}: ${p.stock === 0 ? 'habis' : `sisa ${count(p.stock)}`}${parts}`;
    };
    const shown = low.products.slice(0, 10);
    const more = low.products.length - shown.length;
    const head = `Ada ${count(low.low_stock)} produk yang stoknya menipis (di bawah ${LOW_STOCK_BELOW}) dan ${count(low.out_of_stock)} yang habis:`;
    const stockChart = chart({
      id: 'low_stock',
      type: 'bar',
      unit: 'count',
      title: 'Produk dengan stok menipis',
      description: `Sisa stok produk di bawah ${LOW_STOCK_BELOW}, yang paling sedikit lebih dulu.`,
      note: '',
      labels: shown.map((p) => p.name),
      series: [{ name: 'Stok', values: shown.map((p) => p.stock) }],
    });
    return {
      text: [
        head,
        ...shown.map(line),
        ...(more > 0 ? [`…dan ${more} produk lainnya.`] : []),
        `Untuk menambah stok, tulis misalnya "ubah stok ${shown[0].name} jadi 20".`,
      ].join('\n'),
      charts: [stockChart, inventory].filter((c) => c !== null),
    };
  },
};

function priceLine(p: FoundProduct): string {
  const bundle = p.bundle_quantity && p.bundle_price !== null ? `, bundel ${p.bundle_quantity} pcs ${rupiah(p.bundle_price)}/pcs` : '';
  if (p.variations.length) {
    return `- ${p.name}: ${p.variations.map((v) => `${v.name} ${rupiah(v.price)} (stok ${count(v.stock)})`).join(', ')}`;
  }
  return `- ${p.name}: ${rupiah(p.price)}${bundle}, stok ${count(p.stock)}`;
}

export const priceLookup: Intent = {
  name: 'price_lookup',
  match: (q) => hasWord(q.text, 'harga', 'harganya') || /\b(cari|cek) produk\b/.test(q.text),
  answer(q) {
    const phrase = q.text.replace(/^.*?\b(harga|harganya|cari|cek)\b/, '');
    const words = productWords(phrase);
    if (words.length === 0) {
      const { products } = readTool<{ products: Ranked[] }>(q, 'top_products', { period: 'last_30_days', limit: 3 });
      const examples = products.length ? products.map((p) => p.name) : [];
      return {
        text: [
          'Tentu. Sebutkan nama produk yang ingin dicek, misalnya "harga ' + (examples[0] ?? 'kopi') + '".',
          ...(examples.length ? [`Produk terlaris 30 hari terakhir: ${examples.join(', ')}.`] : []),
        ].join(' '),
      };
    }
    const { products } = findProducts(q.ctx, words);
    if (products.length === 0) return { text: `Tidak ada produk yang cocok dengan "${words.join(' ')}" di toko ini.` };
    const best = bestProduct(products, words);
    const list = best && best.name.toLowerCase() === words.join(' ') ? [best] : products;
    return { text: [`Harga produk yang cocok dengan "${words.join(' ')}":`, ...list.map(priceLine)].join('\n') };
  },
};
