// The texts of the dialog "Konfigurasi Asisten AI".
import { formatQuotaPercent } from './statusTexts';

export const DIALOG_TITLE = 'Konfigurasi Asisten AI';
export const SOURCE_LABEL = 'Sumber API';
export const SOURCE_FREE = 'API Lumaro';
export const SOURCE_BYOK = 'API key sendiri';
export const BYOK_HEADING = 'Gunakan API key Anda';
export const BYOK_BADGE = 'BYOK';
export const BYOK_LINE = 'Pilih penyedia AI dan gunakan kuota dari akun Anda sendiri.';
export const PROVIDER_LABEL = 'Penyedia AI';
export const PROTOCOL_LABEL = 'Format API';
export const BASE_URL_LABEL = 'Base URL';
export const BASE_URL_PLACEHOLDER = 'https://api.penyedia-ai.com/v1';
export const BASE_URL_HINT =
  'Gunakan Base URL HTTPS dari penyedia, termasuk /v1 bila diperlukan. Server Lumaro tidak dapat mengakses localhost atau jaringan privat Anda.';
export const MODEL_FIELD_LABEL = 'Model';
export const CUSTOM_MODEL_OPTION = 'Model kustom…';
export const CUSTOM_MODEL_LABEL = 'Nama model kustom';
export const CUSTOM_MODEL_PLACEHOLDER = 'ID model dari penyedia Anda';
export const MODEL_HINT = 'Pilihan model adalah saran. Ketersediaan mengikuti akun penyedia; Anda bisa memasukkan ID model lain.';
export const keyLabel = (providerName: string) => `API key ${providerName}`;
export const KEY_PLACEHOLDER = 'Tempel API key Anda';
export const KEY_PAGE_LINK = 'Dapatkan API key ';
export const CLEAR_KEY = 'Hapus API key';
export const DONE = 'Selesai';
export const SOURCE_NOTES = [
  'API key hanya digunakan selama halaman ini terbuka dan tidak disimpan oleh Lumaro. Riwayat teks dan grafik tersimpan di akun Anda, terpisah per toko.',
  'Pertanyaan, percakapan, lampiran pada pesan ini, dan ringkasan data toko dikirim melalui server Lumaro ke penyedia AI pilihan Anda. Lampiran chat tidak disimpan oleh Lumaro. Biaya mengikuti penggunaan API penyedia.',
  'Langganan ChatGPT atau Claude terpisah dari saldo API. Untuk memakai aplikasi tersebut langsung, pilih MCP di pojok kanan atas.',
] as const;

export function freeAvailableText(quota: number | null): string {
  const remaining = quota === null ? '' : `, sisa kuota ${formatQuotaPercent(quota)}`;
  return `Chat memakai API gratis Lumaro. Model yang terlihat adalah Auto${remaining}. API key sendiri tidak mengurangi kuota itu. MCP tetap tersedia.`;
}
