// Intents that propose a change to the store's records (stock, products, expenses, discounts, variations); the
// channel asks for consent before anything runs.
import { addDays, localDate } from '../../tools/index.js';
import { amountAfter, findAmounts } from '../amounts.js';
import { count, rupiah } from '../format.js';
import type { Intent } from '../intent.js';
import { bestProduct, findProducts, productWords } from '../product-phrase.js';

const CONFIRM = 'Periksa lalu konfirmasi untuk menyimpan; belum ada yang berubah.';

// "ubah stok kopi bubuk jadi 20", "stok roti tawar menjadi 25", "tambah stok gula 10"
const STOCK =
  /\b(?:(ubah|ganti|set|atur|sesuaikan|update|tambah|tambahkan|kurangi) )?stok\w* (.+?) (?:(jadi|menjadi|ke|=|sebanyak) )?(\d+)\b/;

export const adjustStock: Intent = {
  name: 'adjust_stock',
  exclusive: true,
  match: (q) => STOCK.test(q.text) && /\b(ubah|ganti|set|atur|sesuaikan|update|tambah|tambahkan|kurangi|jadi|menjadi)\b/.test(q.text),
  answer(q) {
    const [, verb, phrase, , amount] = STOCK.exec(q.text)!;
    const words = productWords(phrase);
    const { products, leftover } = findProducts(q.ctx, words);
    const product = bestProduct(products, words);
    if (!product)
      return { text: `Produk "${words.join(' ')}" tidak ditemukan. Sebutkan nama produknya persis, misalnya dari daftar produk.` };
    const variation = leftover.length ? product.variations.find((v) => v.name.toLowerCase() === leftover.join(' ')) : undefined;
    if (product.variations.length && !variation) {
      return {
        text: `${product.name} punya variasi ${product.variations.map((v) => `${v.name} (stok ${count(v.stock)})`).join(', ')}. Sebutkan variasinya, misalnya "ubah stok ${product.name} ${product.variations[0].name} jadi ${amount}".`,
      };
    }
    const current = variation ? variation.stock : product.stock;
    const step = Number(amount);
    const next = verb === 'tambah' || verb === 'tambahkan' ? current + step : verb === 'kurangi' ? Math.max(0, current - step) : step;
    const label = variation ? `${product.name} ${variation.name}` : product.name;
    return {
      text: `Saya siapkan perubahan stok ${label} dari ${count(current)} menjadi ${count(next)}. ${CONFIRM}`,
      actions: [
        {
          tool: 'adjust_stock',
          arguments: {
            product_id: product.id,
            ...(variation ? { product_variation_id: variation.id } : {}),
            expected_stock: current,
            new_stock: next,
            reason: 'Penyesuaian stok lewat asisten AI',
          },
        },
      ],
    };
  },
};

const EXPENSE_CATEGORY: [RegExp, string][] = [
  [/\b(listrik|pln|air|pdam|internet|wifi|pulsa|sewa|token)\b/, 'tagihan'],
  [/\b(gaji|upah|karyawan|honor)\b/, 'gaji'],
  [/\b(belanja stok|kulakan|beli stok|grosir|pembelian|stok)\b/, 'pembelian'],
  [/\b(plastik|bensin|transport|ongkir|kebersihan|parkir|perbaikan|servis)\b/, 'operasional'],
];
const PAYMENT: [RegExp, string][] = [
  [/\b(tunai|cash)\b/, 'cash'],
  [/\bqris\b/, 'qris'],
  [/\btransfer\b/, 'transfer'],
  [/\b(kartu|debit)\b/, 'kartu'],
];
const EXPENSE_NOISE =
  /\b(catat|catatkan|tambah|tambahkan|input|masukkan|pengeluaran|biaya|sebesar|senilai|rp|hari ini|kemarin|untuk|bayar|pakai|via|tunai|cash|qris|transfer|kartu|debit)\b/g;

export const saveExpense: Intent = {
  name: 'save_expense',
  exclusive: true,
  match: (q) => /\b(catat|catatkan|tambah|tambahkan|input|masukkan)\b.*\b(pengeluaran|biaya)\b/.test(q.text),
  answer(q) {
    const amount = findAmounts(q.text).find((a) => a.money);
    const today = localDate(q.ctx.now);
    const date = /\bkemarin\b/.test(q.text) ? addDays(today, -1) : today;
    const category = EXPENSE_CATEGORY.find(([p]) => p.test(q.text))?.[1] ?? 'lainnya';
    const payment = PAYMENT.find(([p]) => p.test(q.text))?.[1];
    const words = q.text
      .replace(EXPENSE_NOISE, ' ')
      .replace(/\b\d[\d.,]*\s*(rb|ribu|k|jt|juta)?\b/g, ' ')
      .trim()
      .split(/\s+/)
      .filter(Boolean);
    const description = words.length ? words.join(' ').replace(/^./, (c) => c.toUpperCase()) : '';
    if (!amount || !description) {
      return { text: 'Sebutkan keterangan dan jumlah pengeluarannya, misalnya "catat pengeluaran listrik 150rb".' };
    }
    const values = { description, amount: amount.value, date, category, payment_method: payment ?? '' };
    return {
      text: `Saya siapkan pengeluaran "${description}" sebesar ${rupiah(amount.value)} pada ${date}, kategori ${category}. ${CONFIRM}`,
      drafts: [{ kind: 'expense', values }],
      actions: [
        {
          tool: 'save_expense',
          arguments: { description, amount: amount.value, date, category, ...(payment ? { payment_method: payment } : {}) },
        },
      ],
    };
  },
};

const PRODUCT_NAME = /\bproduk(?: baru)? (.+?)(?= (?:harga|seharga|modal|hpp|stok|dengan)\b|$)/;

export const saveProduct: Intent = {
  name: 'save_product',
  exclusive: true,
  // "tambah produk …", and as the store chat is asked for a draft: "buatkan draf produk …".
  match: (q) => /\b(tambah|tambahkan|buat|buatkan|input|masukkan)\b (?:(?:draf|draft) )?(produk|produk baru)\b/.test(q.text),
  answer(q) {
    const name = PRODUCT_NAME.exec(q.text)?.[1]?.trim() ?? '';
    const price = amountAfter(q.text, ['harga', 'seharga', 'harga jual']);
    const cogs = amountAfter(q.text, ['modal', 'hpp', 'harga modal']);
    const stock = /\bstok (\d+)\b/.exec(q.text)?.[1];
    const title = name.replace(/\b\p{L}/gu, (c) => c.toUpperCase());
    if (!name || price === null) {
      return { text: 'Sebutkan nama dan harga produknya, misalnya "tambah produk Kecap Manis harga 23rb modal 19rb stok 12".' };
    }
    const values = { name: title, price, cogs: cogs ?? null, stock: stock === undefined ? null : Number(stock), description: '' };
    const missing = cogs === null ? ' Modal belum disebut; isi di draf sebelum menyimpan.' : '';
    return {
      text: `Saya siapkan produk baru ${title} dengan harga ${rupiah(price)}${cogs !== null ? `, modal ${rupiah(cogs)}` : ''}${stock ? `, stok ${stock}` : ''}.${missing} ${CONFIRM}`,
      drafts: [{ kind: 'product', values }],
      actions:
        cogs === null
          ? []
          : [{ tool: 'save_product', arguments: { name: title, price, cogs, ...(stock ? { stock: Number(stock) } : {}) } }],
    };
  },
};

export const saveDiscount: Intent = {
  name: 'save_discount',
  exclusive: true,
  match: (q) => /\b(buat|buatkan|tambah|tambahkan|bikin)\b (diskon|promo)\b/.test(q.text),
  answer(q) {
    const percent = /\b(\d{1,3}(?:[.,]\d+)?) ?(%|persen)/.exec(q.text);
    const code = /\bkode(?:nya)? ([a-z0-9_-]{2,})\b/i.exec(q.raw)?.[1]?.toUpperCase();
    if (!percent || !code)
      return { text: 'Sebutkan besar diskon dan kodenya, misalnya "buat diskon 10% untuk semua produk kode HEMAT10".' };
    const percentage = Number(percent[1].replace(',', '.'));
    if (percentage <= 0 || percentage > 100) return { text: 'Besar diskon harus di atas 0 sampai 100%.' };
    const forAll = /\bsemua\b/.test(q.text);
    const target = /\b(?:untuk|pada|khusus) (.+?)(?= kode\b|$)/.exec(q.text)?.[1] ?? '';
    const words = productWords(target);
    const product = forAll || words.length === 0 ? null : bestProduct(findProducts(q.ctx, words).products, words);
    if (!forAll && !product) return { text: 'Diskon ini untuk produk apa? Sebutkan nama produknya, atau tulis "untuk semua produk".' };
    const name = product ? `Diskon ${product.name} ${percentage}%` : `Diskon ${percentage}%`;
    return {
      text: `Saya siapkan diskon ${percentage}% ${product ? `untuk ${product.name}` : 'untuk semua produk'} dengan kode ${code}. ${CONFIRM}`,
      actions: [
        {
          tool: 'save_discount',
          arguments: {
            name,
            code,
            type: product ? 'individual_item' : 'for_all_item',
            percentage,
            ...(product ? { product_id: product.id } : {}),
          },
        },
      ],
    };
  },
};

export const saveVariation: Intent = {
  name: 'save_variation',
  exclusive: true,
  match: (q) => /\b(tambah|tambahkan|buat)\b variasi\b/.test(q.text),
  answer(q) {
    const found = /\bvariasi (.+?) (?:untuk|pada|di|ke) (.+?)(?= (?:harga|seharga|modal|hpp|stok)\b|$)/.exec(q.text);
    const price = amountAfter(q.text, ['harga', 'seharga']);
    const cogs = amountAfter(q.text, ['modal', 'hpp']);
    const stock = /\bstok (\d+)\b/.exec(q.text)?.[1];
    if (!found || price === null || cogs === null || stock === undefined) {
      return {
        text: 'Sebutkan variasi, produk, harga, modal dan stoknya, misalnya "tambah variasi XL untuk Kaos Polos harga 50rb modal 33rb stok 5".',
      };
    }
    const words = productWords(found[2]);
    const product = bestProduct(findProducts(q.ctx, words).products, words);
    if (!product) return { text: `Produk "${words.join(' ')}" tidak ditemukan.` };
    const name = found[1].toUpperCase().length <= 3 ? found[1].toUpperCase() : found[1].replace(/\b\p{L}/gu, (c) => c.toUpperCase());
    return {
      text: `Saya siapkan variasi ${name} untuk ${product.name}: harga ${rupiah(price)}, modal ${rupiah(cogs)}, stok ${stock}. ${CONFIRM}`,
      actions: [{ tool: 'save_variation', arguments: { product_id: product.id, name, price, cogs, stock: Number(stock) } }],
    };
  },
};
