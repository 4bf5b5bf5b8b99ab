// A sale told in words becomes a sale draft for the store chat to price and commit.
import { addDays, localDate } from '../../tools/index.js';
import type { Intent } from '../intent.js';
import { bestProduct, findProducts, productWords } from '../product-phrase.js';

const SALE_PAYMENT: [RegExp, string][] = [
  [/\b(tunai|cash)\b/, 'cash'],
  [/\bqris\b/, 'qris'],
  [/\btransfer\b/, 'transfer_bank'],
  [/\b(kredit|utang|hutang|bon)\b/, 'kredit'],
];
const MAX_SALE_LINES = 30;

// "catat penjualan 2 kopi bubuk dan 1 teh celup tunai": a sale draft for the store chat to price and commit.
export const saleDraft: Intent = {
  name: 'sale_draft',
  exclusive: true,
  match: (q) => /\b(catat|catatkan|tambah|tambahkan|input|masukkan|buat)\b (penjualan|transaksi)\b/.test(q.text),
  answer(q) {
    const payment = SALE_PAYMENT.find(([p]) => p.test(q.text))?.[1] ?? '';
    const list = q.text
      .replace(/^.*?\b(penjualan|transaksi)\b/, '')
      .replace(/\b(tunai|cash|qris|transfer|kredit|utang|hutang|bon|hari ini|kemarin|bayar|pakai|via)\b/g, ' ');
    // Each number starts a line; the words up to the next number name its product (commas are gone by now).
    const lines: [string, string, string][] = [];
    for (const word of list.split(/\s+/).filter((w) => w && w !== 'dan' && w !== 'serta')) {
      if (/^\d{1,6}$/.test(word)) lines.push(['', word, '']);
      else if (lines.length) lines[lines.length - 1][2] += `${lines[lines.length - 1][2] ? ' ' : ''}${word}`;
    }
    lines.splice(MAX_SALE_LINES);
    const items: Record<string, unknown>[] = [];
    const missing: string[] = [];
    for (const [, quantity, phrase] of lines.filter((l) => l[2])) {
      const words = productWords(phrase);
      const { products, leftover } = findProducts(q.ctx, words);
      const product = bestProduct(products, words);
      if (!product) {
        missing.push(words.join(' '));
        continue;
      }
      const variation = leftover.length ? product.variations.find((v) => v.name.toLowerCase() === leftover.join(' ')) : undefined;
      items.push({
        name: variation ? `${product.name} ${variation.name}` : product.name,
        product_id: product.id,
        product_variation_id: variation?.id ?? null,
        quantity: Number(quantity),
      });
    }
    if (items.length === 0) {
      return { text: 'Sebutkan jumlah dan produknya, misalnya "catat penjualan 2 kopi bubuk dan 1 teh celup tunai".' };
    }
    const today = localDate(q.ctx.now);
    const date = /\bkemarin\b/.test(q.text) ? addDays(today, -1) : today;
    const names = items.map((i) => `${i.quantity} ${i.name}`).join(', ');
    const notFound = missing.length ? ` Tidak ditemukan: ${missing.join(', ')}.` : '';
    return {
      text: `Saya siapkan draf penjualan ${date}: ${names}.${notFound} Periksa harga dan metode bayar di draf, lalu simpan bila sudah benar.`,
      drafts: [{ kind: 'sale', values: { date, payment_method: payment, discount_amount: 0, source_total: null, items } }],
    };
  },
};
