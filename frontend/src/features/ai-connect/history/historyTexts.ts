// The texts of the history panel.
export const PANEL_LABEL = 'Riwayat chat AI';
export const PANEL_HEADING = 'Riwayat chat';
export const CLOSE_PANEL_LABEL = 'Tutup riwayat chat';
export const OPEN_PANEL_LABEL = 'Buka riwayat chat';
export const BACKDROP_LABEL = 'Tutup panel riwayat';
export const NEW_CHAT = 'Chat baru';
export const NEW_CHAT_LABEL = 'Mulai chat baru';
export const CONFIGURATION = 'Konfigurasi';
export const LOADING_TEXT = 'Memuat riwayat…';
export const EMPTY_TEXT = 'Percakapan Anda akan muncul di sini.';
export const OPEN_ENTRY_PREFIX = 'Buka chat: ';
export const DELETE_ENTRY_PREFIX = 'Hapus chat: ';
export const RETRY_TEXT = 'Coba sinkronkan lagi';
export const SYNCING_TEXT = 'Menyinkronkan riwayat…';
export const KEPT_NOTE = '30 chat terakhir tersimpan di akun Anda, terpisah per toko. API key dan isi lampiran tidak disimpan.';
export const RESIZE_LABEL = 'Ubah lebar riwayat chat';
export const RESIZE_HINT = 'Geser untuk mengubah lebar. Klik dua kali untuk mereset.';
