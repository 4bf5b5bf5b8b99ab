// Texts of the printer tab ("Pengaturan → Printer struk").
import type { PrintTransportKind } from '@/features/printing/types';

export const PRINTER_TAB_HEADING = 'Printer struk';
export const PRINTER_TAB_INTRO: Record<PrintTransportKind, string> = {
  android: 'Pilih printer yang sudah dipasangkan di pengaturan Bluetooth Android. Hubungkan, lalu tes cetak.',
  desktop:
    'Pilih printer Bluetooth dari daftar (sama seperti di Android), lalu Hubungkan dan tes cetak. Jangan buka printer yang sama di Chrome/Dia.',
  agent:
    'Pilih printer Bluetooth dari daftar (sama seperti di Android), lalu Hubungkan dan tes cetak. Jangan buka printer yang sama di Chrome/Dia.',
  browser:
    'Untuk Mac/Windows, buka aplikasi Lumaro agar cetak Bluetooth andal. Web Serial di browser sering gagal karena Chrome mengunci port.',
};
export const CHECKING_PRINTERS = ' Memeriksa printer yang terhubung…';
export const PRINTER_LIST_LABEL = 'Daftar printer Bluetooth';
export const EMPTY_LIST = 'Belum ada printer yang ditampilkan';
export const EMPTY_LIST_HINT: Record<PrintTransportKind, string> = {
  android: 'Tekan Hubungkan printer untuk memberi izin dan menampilkan perangkat yang sudah dipasangkan di Android.',
  browser: 'Buka aplikasi Lumaro untuk Mac/Windows, atau pasangkan printer di sistem lalu klik Hubungkan.',
  desktop: 'Pastikan printer menyala dan sudah dipasangkan di Bluetooth sistem, lalu klik Hubungkan untuk menampilkan pilihan printer.',
  agent: 'Pastikan printer menyala dan sudah dipasangkan di Bluetooth sistem, lalu klik Hubungkan untuk menampilkan pilihan printer.',
};
export const STATE_CONNECTED = 'terhubung';
export const STATE_AVAILABLE = 'tersedia';
export const MARK_CONNECTED = 'Terhubung';
export const MARK_CHOSEN = 'Dipilih';
export const SETTINGS_GROUP = 'Pengaturan struk';
export const FEED_LABEL = 'Jarak setelah struk';
export const FEED_UNIT = ' baris';
export const CUT_LABEL = 'Pemotong kertas';
export const CUT_OPTIONS = [
  ['none', 'Manual (tanpa pemotong)'],
  ['standard', 'Otomatis'],
  ['legacy', 'Otomatis (printer lama)'],
] as const;
export const SETTINGS_NOTE = 'Tersimpan untuk printer ini. Gunakan tes cetak untuk memeriksa hasilnya.';
export const TEST_SENT = 'Data tes terkirim. Koneksi tetap terbuka — cetak struk di Transaksi sekarang.';
export const USE_DESKTOP_APP =
  'Cetak Bluetooth andal lewat aplikasi Lumaro untuk Mac/Windows. Biarkan aplikasi itu tetap terbuka jika kamu memakai browser.';
export const AGENT_UNAVAILABLE =
  'Agen cetak lokal tidak aktif: port-nya dipakai program lain. Lumaro versi web di browser komputer ini tidak bisa memakai printer aplikasi ini. Tutup program itu, lalu buka ulang Lumaro.';
export const AGENT_ACTIVE = 'Agen cetak Lumaro aktif. Printer dipegang aplikasi desktop, bukan browser.';

export const BUTTON_CONNECT = 'Hubungkan printer';
export const BUTTON_RECONNECT = 'Hubungkan ulang';
export const BUTTON_CONNECTING = 'Menyambungkan…';
export const BUTTON_TEST = 'Tes cetak';
export const BUTTON_TESTING = 'Mengirim…';
export const BUTTON_UNPAIR = 'Hapus pairing';
export const BUTTON_UNPAIRING = 'Melepas…';
export const BUTTON_RECHECK = 'Periksa ulang';
export const BUTTON_BLUETOOTH_SETTINGS = 'Buka pengaturan Bluetooth';
export const BUTTON_APP_SETTINGS = 'Buka pengaturan aplikasi';

export const CHECK_FAILED = 'Printer belum dapat diperiksa.';
export const NOT_FOUND_ANDROID =
  'Printer belum ditemukan dalam daftar perangkat yang dipasangkan di Android. Periksa pengaturan Bluetooth, lalu coba lagi.';
export const NOT_FOUND_ELSEWHERE = 'Printer belum ditemukan. Nyalakan printer Bluetooth, pasangkan di sistem, lalu Hubungkan.';
export const PICK_FROM_LIST = 'Pilih printer dari daftar, lalu klik Hubungkan.';
export const CHOOSER_CLOSED = 'Printer belum dipilih. Pilih cu.BlueToothPrinter di dialog.';
