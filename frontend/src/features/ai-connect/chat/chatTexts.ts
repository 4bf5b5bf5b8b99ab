// The store chat's own texts: failures of a question, the empty chat's welcome and the composer's labels.
export const TIMEOUT_TEXT = 'AI membutuhkan waktu terlalu lama. Pertanyaan Anda tetap tersedia untuk dikirim ulang.';
export const NETWORK_TEXT = 'Tidak dapat menjangkau server. Periksa koneksi internet, lalu kirim ulang.';
export const FAILED_TEXT = 'Chat belum dapat diproses. Coba lagi.';
export const OPEN_FAILED_TEXT = 'Riwayat belum dapat dibuka. Periksa koneksi Anda, lalu pilih percakapan lagi.';
export const ERROR_SUFFIX = ' Pertanyaan tetap ada di kolom chat.';

export const WELCOME_HEADING = 'Ada yang ingin ditanyakan?';
export const welcomeLine = (storeName: string) => `Pahami penjualan, pantau stok, dan temukan langkah berikutnya untuk ${storeName}.`;
export const storeChatSuggestions = [
  'Bagaimana penjualan toko saya 30 hari terakhir?',
  'Produk apa yang stoknya menipis?',
  'Apa yang bisa saya lakukan untuk meningkatkan penjualan?',
] as const;
export const LOADING_CHAT_TEXT = 'Memuat percakapan…';

export const QUESTION_LABEL = 'Pertanyaan tentang toko';
export const PLACEHOLDER_READY = 'Tanyakan tentang toko Anda…';
export const PLACEHOLDER_FREE = 'API Lumaro belum aktif di dashboard…';
export const PLACEHOLDER_BYOK = 'Isi API key Anda, lalu mulai bertanya…';
export const ATTACH_LABEL = 'Tambah lampiran';
export const ATTACH_HINT = 'JPG, PNG, WebP, PDF, TXT, CSV, XLSX · maks. 3 file / 5 MB';
export const READING_TEXT = 'Membaca lampiran…';
export const MODEL_LABEL = 'Model AI aktif';
export const QUOTA_LABEL = 'Sisa kuota gratis';
export const removeAttachmentLabel = (name: string) => `Hapus lampiran ${name}`;

export const BANNER_BYOK_TEXT = 'API key sendiri tidak mengurangi kuota gratis.';
export const BANNER_USE_KEY = 'Pakai API key sendiri';
export const BANNER_FILL_KEY = 'Isi API key';
export const HISTORY_BUTTON = 'Riwayat chat';
export const HISTORY_BUTTON_LABEL = 'Buka riwayat chat';

// A question still running after this long is given up.
export const CHAT_TIMEOUT_MS = 95_000;
