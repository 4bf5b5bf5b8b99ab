// Texts of the settings page that more than one of its parts use, or that tests read.
export const PAGE_TITLE = 'Pengaturan';
export const PAGE_DESCRIPTION = 'Kelola pengaturan aplikasi dan preferensi Anda';

export const NOT_AN_IMAGE_TEXT = 'Pilih file gambar (PNG, JPG, WebP).';
export const CONFIRM_DELETE_STORE = 'Apakah Anda yakin ingin menghapus toko ini?';
export const CONFIRM_REMOVE_MEMBER = 'Apakah Anda yakin ingin menghapus anggota ini?';

// Shown when a failure carries no text of its own.
export const CREATE_STORE_FAILED = 'Gagal menambah toko';
export const UPDATE_STORE_FAILED = 'Gagal memperbarui toko';
export const DELETE_STORE_FAILED = 'Gagal menghapus toko';
export const ADD_MEMBER_FAILED = 'Gagal menambah anggota';
export const UPDATE_ROLE_FAILED = 'Gagal mengubah peran anggota';
export const REMOVE_MEMBER_FAILED = 'Gagal menghapus anggota';

export const NO_SELECTION = 'Pilih toko untuk melihat anggota';
export const VERSION_LOADING = '…';
export const VERSION_UNAVAILABLE = 'Tidak tersedia';
export const VERSION_WEB = 'Web';
// The profile has no telephone number of its own; a placeholder stands in rather than a made-up number.
export const NO_PHONE = '-';
