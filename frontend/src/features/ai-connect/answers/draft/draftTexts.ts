// The review card's own texts.
import { formatRupiah } from '@/lib/format/formatRupiah';
import type { AiDraftKind } from '../draftModel';

export const KIND_WORD: Record<AiDraftKind, string> = { product: 'produk', expense: 'pengeluaran', sale: 'penjualan' };

export const cardHeading = (kind: AiDraftKind, storeName: string) => `Tinjau draf ${KIND_WORD[kind]} · ${storeName}`;
export const CARD_LEAD =
  'Periksa hasil pembacaan AI dan lengkapi kolom yang kosong. Belum ada data yang disimpan. Draf ini membuat catatan baru.';

export const closedSaleHeading = (storeName: string) => `Draf penjualan · ${storeName}`;
export const closedSaleLine = (lines: number, date: string) =>
  `${lines} item · ${date || 'tanggal belum terbaca'}. Belum ada data disimpan.`;
export const OPEN_SALE_BUTTON = 'Tinjau draf penjualan';

export const consentText = (storeName: string) => `Saya sudah memeriksa data dan menyetujui pencatatan baru di ${storeName}.`;
export const SAVE_BUTTON = 'Simpan ke Lumaro';
export const BUSY_BUTTON = 'Memproses…';
export const savedText = (storeName: string, id: number) => `Tersimpan di ${storeName} · ID ${id}`;

export const PREVIEW_BUTTON = 'Hitung dan periksa total';
export const saleNote = (sourceTotal: number | null) =>
  `Harga dan HPP memakai katalog Lumaro saat disimpan. Cocokkan produk dan SKU; total struk ${
    sourceTotal === null ? 'belum terbaca' : formatRupiah(sourceTotal)
  }. Stok akan berkurang setelah penyimpanan berhasil.`;
export const catalogTotalText = (total: number) => `Total dari katalog: ${formatRupiah(total)}`;
export const receiptItemText = (n: number, quantity: number, price: number) => `Item ${n}: ${quantity} × ${formatRupiah(price)}`;
export const totalMismatchText = (sourceTotal: number) =>
  `Total berbeda dengan struk (${formatRupiah(sourceTotal)}). Periksa produk, jumlah, harga katalog, dan diskon sebelum menyetujui.`;
// Differences below this are rounding, not a different sale.
export const TOTAL_TOLERANCE = 0.01;

export const FIELD = {
  productName: 'Nama produk',
  price: 'Harga jual (Rp)',
  cogs: 'HPP (Rp)',
  stock: 'Stok awal',
  productDescription: 'Deskripsi',
  expenseDescription: 'Deskripsi pengeluaran',
  amount: 'Jumlah (Rp)',
  expenseDate: 'Tanggal (WIB)',
  category: 'Kategori',
  paymentMethod: 'Metode pembayaran',
  saleDate: 'Tanggal penjualan (WIB)',
  discount: 'Diskon total (Rp, isi 0 jika tidak ada)',
  quantity: (n: number) => `Jumlah item ${n}`,
} as const;

export const sourceLine = (name: string, productId: number | null) =>
  `Dari sumber: ${name || 'Nama belum terbaca'}${productId === null ? ' · Belum cocok dengan katalog' : ` · ID usulan ${productId}`}`;
export const PRODUCT_CHOICE = 'Produk Lumaro';
export const NO_PRODUCT_PLACEHOLDER = 'Pilih produk toko';
export const chosenProductPlaceholder = (name: string | null, id: number) => `${name ?? `Produk ID ${id}`} · cari untuk mengubah`;
export const catalogLine = (name: string, detail: string) => `Katalog: ${name} · ${detail}`;
export const PICK_VARIATION = 'pilih SKU di bawah';
export const stockDetail = (price: number, stock: number) => `${formatRupiah(price)} · stok ${stock}`;
export const VARIATION_CHOICE = 'SKU variasi';
export const VARIATION_PLACEHOLDER = 'Pilih SKU variasi';
export const variationText = (name: string, id: number, price: number, stock: number) =>
  `${name || `SKU ${id}`} · ${stockDetail(price, stock)}`;
export const CATALOG_FAILED_TEXT = 'Produk belum dapat dimuat. Coba cari lagi.';

// Text fields take at most this many characters, whatever a field keeps in the end.
export const TEXT_INPUT_LIMIT = 1_000;
