// Texts of the receipt design tab ("Pengaturan → Desain Struk").

export const NO_STORE = 'Pilih toko untuk mengatur desain struk.';
export const HEADING = 'Desain Struk';
export const intro = (storeName: string) => `Sesuaikan struk untuk ${storeName}. Berlaku untuk cetak dari Kasir dan Transaksi.`;

export const LOGO_LABEL = 'Logo struk';
export const LOGO_ALT = 'Logo struk toko';
export const LOGO_INPUT_LABEL = 'Unggah logo struk';
export const LOGO_ACCEPT = 'image/png,image/jpeg,image/webp';
export const LOGO_PROCESSING = 'Memproses…';
export const LOGO_REPLACE = 'Ganti logo';
export const LOGO_UPLOAD = 'Unggah logo';
export const LOGO_REMOVE = 'Hapus';
export const LOGO_NOTE = 'PNG, JPG, atau WebP · maks. 5 MB. Logo disesuaikan menjadi hitam putih untuk printer thermal.';
export const SHOW_LOGO = 'Tampilkan logo pada struk';

export const PAPER_LABEL = 'Lebar kertas';
export const PAPER_OPTIONS = [
  [58, '58 mm'],
  [80, '80 mm'],
] as const;
export const ADDRESS_LABEL = 'Alamat toko';
export const ADDRESS_PLACEHOLDER = 'Alamat yang tercetak di bawah nama toko';
export const CONTACT_LABEL = 'Kontak toko';
export const CONTACT_PLACEHOLDER = 'Nomor telepon, WhatsApp, atau akun toko';
export const FOOTER_LABEL = 'Pesan penutup';
export const FOOTER_PLACEHOLDER = 'Terima kasih sudah berbelanja.';

export const BUTTON_SAMPLE = 'Cetak contoh';
export const BUTTON_DEFAULTS = 'Desain awal';
export const BUTTON_SAVE = 'Simpan desain';
export const BUTTON_SAVING = 'Menyimpan…';
export const NOTE = 'Desain dan logo struk tersimpan di data toko. Pengaturan koneksi printer tetap di tab Printer.';

export const PREVIEW_HEADING = 'Pratinjau struk';
export const previewCaption = (paperWidth: number) => `Data contoh · kertas ${paperWidth} mm`;
export const PREVIEW_FRAME_TITLE = 'Pratinjau desain struk';

export const DESIGN_SAVED = 'Desain struk tersimpan untuk toko ini.';
export const DESIGN_SAVE_FAILED = 'Desain belum dapat disimpan atau dimuat ulang. Periksa koneksi lalu coba lagi.';
export const SAMPLE_PRINT_FAILED = 'Contoh struk belum dapat dicetak.';
export const LOGO_UNREADABLE = 'Logo belum dapat dibaca.';
