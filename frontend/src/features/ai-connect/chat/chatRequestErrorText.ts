// The texts of the service's refusals of a store-chat question, by code first and then by status.
export class ChatRequestError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ChatRequestError';
  }
}

const ATTACHMENT_REFUSED =
  'Lampiran ditolak. Periksa jenis/ukuran file dan pilih model yang mendukung gambar atau PDF; teks, CSV, dan XLSX dapat dipakai dengan model teks.';

const CODE_TEXTS: Readonly<Record<string, string>> = {
  invalid_attachment: ATTACHMENT_REFUSED,
  attachment_not_supported: ATTACHMENT_REFUSED,
  invalid_base_url: 'Base URL harus berupa endpoint HTTPS publik yang dapat diakses server Lumaro, tanpa username, password, query, atau fragmen.',
  provider_redirect:
    'Endpoint AI mengalihkan request. Gunakan Base URL akhir dari dokumentasi penyedia. Pengalihan tidak diikuti agar API key tetap aman.',
  unsupported_model: 'Nama model belum valid. Gunakan ID model persis seperti yang diberikan penyedia AI.',
  quota_exhausted: 'Sisa kuota gratis belum cukup. Gunakan API key sendiri atau tunggu reset bulanan.',
  platform_unavailable: 'API gratis sedang mencapai batas. Coba lagi nanti atau gunakan API key sendiri.',
  ai_not_available: 'API gratis belum aktif. Isi API key sendiri untuk melanjutkan.',
  ai_disabled: 'Akses AI akun ini sedang dinonaktifkan.',
  ai_busy: 'Masih ada permintaan berjalan. Tunggu sampai selesai.',
  ai_rate_limit: 'Terlalu banyak permintaan. Tunggu sebentar.',
  invalid_api_key: 'API key ditolak penyedia AI. Periksa key dan akun penyedia Anda.',
  model_unavailable: 'Endpoint atau model tidak ditemukan. Periksa Base URL, termasuk /v1 bila diperlukan, dan ID model dari penyedia.',
};

const STATUS_TEXTS: Readonly<Record<number, string>> = {
  400: 'Permintaan belum valid. Periksa API key, model, dan pertanyaan Anda.',
  401: 'Sesi berakhir. Masuk kembali ke Lumaro untuk melanjutkan chat.',
  403: 'Chat hanya tersedia untuk admin toko yang dipilih.',
  404: 'Server belum menyediakan chat Asisten AI. Backend perlu diperbarui.',
  413: 'Percakapan terlalu panjang. Mulai chat baru, lalu coba lagi.',
  429: 'Batas penggunaan AI tercapai. Periksa kuota penyedia atau coba lagi nanti.',
  502: 'Penyedia AI belum dapat menjawab. Periksa API key dan akses model, lalu coba lagi.',
  503: 'Pemeriksaan koneksi atau DNS penyedia AI sedang tidak tersedia. Coba lagi sebentar lagi.',
  504: 'AI membutuhkan waktu terlalu lama. Coba kirim kembali pertanyaan Anda.',
};

export const OTHER_STATUS_TEXT = 'Chat belum dapat diproses. Coba lagi sebentar lagi.';

export function chatRequestErrorText(status: number, code?: unknown): ChatRequestError {
  // Object.hasOwn keeps a code such as "constructor" from reaching the prototype's members.
  if (typeof code === 'string' && Object.hasOwn(CODE_TEXTS, code)) return new ChatRequestError(CODE_TEXTS[code]);
  return new ChatRequestError(Object.hasOwn(STATUS_TEXTS, status) ? STATUS_TEXTS[status] : OTHER_STATUS_TEXT);
}
