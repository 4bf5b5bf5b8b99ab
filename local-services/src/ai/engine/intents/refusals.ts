// The intents that say plainly what the assistant cannot do, and what it can.
import type { Intent, Question } from '../intent.js';

const UNSUPPORTED: [RegExp, string, string][] = [
  [/\b(hapus|hapuskan|menghapus|delete)\b/, 'menghapus data', 'halaman datanya'],
  [
    /\b(batalkan|membatalkan|void|refund|retur)\b.*\b(transaksi|penjualan|struk)\b|\b(void|refund)\b/,
    'membatalkan atau mengembalikan transaksi',
    'Riwayat Transaksi',
  ],
  [/\b(kirim|kirimkan|mengirim)\b.*\b(email|wa|whatsapp|sms|pesan)\b/, 'mengirim pesan ke luar aplikasi', 'aplikasi pesan Anda'],
  [/\b(password|kata sandi|sandi)\b/, 'mengubah kata sandi', 'Pengaturan akun'],
  [/\b(transfer|bayar|bayarkan)\b.*\b(uang|dana|tagihan|supplier)\b/, 'memindahkan atau membayar uang', 'aplikasi bank Anda'],
  [/\b(tambah|undang|hapus) (anggota|kasir|karyawan)\b/, 'mengatur anggota toko', 'Pengaturan toko'],
];

export const unsupported: Intent = {
  name: 'unsupported',
  exclusive: true,
  match: (q) => UNSUPPORTED.some(([pattern]) => pattern.test(q.text)),
  answer(q) {
    const [, what, where] = UNSUPPORTED.find(([pattern]) => pattern.test(q.text))!;
    return { text: `Maaf, saya tidak bisa ${what} lewat chat ini. Silakan lakukan langsung di ${where}.` };
  },
};

export const CAPABILITIES = [
  'ringkasan penjualan (hari ini, minggu ini, 30 hari terakhir, bulan lalu, …)',
  'produk terlaris dan stok yang menipis',
  'harga produk',
  'laba, pengeluaran dan keuangan',
  'saran untuk meningkatkan penjualan',
  'menyiapkan perubahan stok, produk, pengeluaran, diskon dan variasi (dengan konfirmasi)',
  'menyiapkan draf penjualan',
  'menyiapkan cetak laporan mingguan atau bulanan',
];

export function helpText(question: Question | null): string {
  const head = question ? 'Maaf, saya belum mengerti pertanyaan itu.' : 'Halo! Saya asisten toko Lumaro.';
  return `${head} Saya bisa membantu:\n${CAPABILITIES.map((c) => `- ${c}`).join('\n')}`;
}

export const greeting: Intent = {
  name: 'help',
  exclusive: true,
  match: (q) =>
    /^(halo|hai|hi|hello|selamat (pagi|siang|sore|malam)|assalamualaikum|permisi)\b/.test(q.text) && q.text.split(' ').length <= 4,
  answer: () => ({ text: helpText(null) }),
};
