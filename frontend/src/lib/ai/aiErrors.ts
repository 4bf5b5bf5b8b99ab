// The texts of the AI service's error codes, shared by the staff chat and the store chat's status.
export const AI_DEFAULT_ERROR_TEXT = 'Permintaan AI belum dapat diselesaikan. Periksa riwayat sebelum mencoba lagi.';
export const AI_SESSION_ENDED_TEXT = 'Sesi berakhir. Masuk kembali.';
export const AI_INTERRUPTED_TEXT = 'Koneksi terputus sebelum hasil dipastikan. Muat ulang riwayat; permintaan tidak diulang otomatis.';
export const AI_RUNNING_TEXT = 'Permintaan ini masih berjalan. Muat ulang riwayat setelah selesai.';

const NOT_AVAILABLE = 'AI belum tersedia. Silakan coba lagi nanti.';

export const AI_ERROR_TEXTS: Record<string, string> = {
  QUOTA_EXHAUSTED: 'Sisa kuota belum cukup untuk permintaan ini. Gunakan BYOK atau tunggu reset bulanan.',
  PLATFORM_BUDGET_EXHAUSTED: 'Layanan gratis sedang mencapai batas penggunaan. Coba lagi nanti atau gunakan BYOK.',
  AI_NOT_AVAILABLE: NOT_AVAILABLE,
  AI_NOT_CONFIGURED: NOT_AVAILABLE,
  AI_DISABLED: 'Akses AI akun ini sedang dinonaktifkan.',
  EMAIL_NOT_VERIFIED: 'Verifikasi email untuk menggunakan AI.',
  AI_BUSY: 'Masih ada permintaan berjalan. Tunggu sampai selesai.',
  AI_RATE_LIMIT: 'Terlalu banyak permintaan. Tunggu sebentar.',
  CONTEXT_TOO_LARGE: 'Percakapan terlalu panjang. Mulai percakapan baru atau ringkas pertanyaan.',
  ACTION_EXPIRED_OR_PROCESSED: 'Konfirmasi kedaluwarsa atau sudah diproses. Muat ulang percakapan.',
  ACTION_DELIVERY_UNKNOWN: 'Hasil tindakan belum pasti. Periksa data atau printer sebelum mengulang.',
  AI_USAGE_PENDING: 'Pemakaian masih diverifikasi. Permintaan tidak diulang otomatis.',
  AI_CREDENTIAL_REJECTED: 'Key AI tidak dapat digunakan. Periksa pengaturan key Anda.',
  SESSION_CHANGED: 'Sesi berubah. Muat ulang halaman.',
};

export function aiErrorText(code: unknown): string {
  return typeof code === 'string' && Object.hasOwn(AI_ERROR_TEXTS, code) ? AI_ERROR_TEXTS[code] : AI_DEFAULT_ERROR_TEXT;
}
