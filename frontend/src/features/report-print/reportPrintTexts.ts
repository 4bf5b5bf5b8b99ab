// The texts of AI report printing: the switch of the printer tab, the report print page and its preview.
export const TOGGLE_LABEL = 'Terima perintah cetak dari AI di perangkat ini';
export const TOGGLE_NEEDS_PRINTER = 'Hubungkan printer dan lakukan tes cetak sebelum mengaktifkan penerimaan perintah AI.';
export const TOGGLE_NOT_SAVED = 'Pengaturan perangkat belum dapat disimpan. Periksa izin penyimpanan browser.';
export const TOGGLE_NOTE =
  'Setelah diaktifkan, perintah laporan thermal 58 mm dan 80 mm untuk akun dan toko ini dikirim ke printer yang terhubung selama Lumaro terbuka dan terlihat. Perangkat lain tidak akan mencetak perintah yang sama. Laporan A4 tetap membutuhkan tombol cetak dan dialog perangkat.';
export const TOGGLE_NO_PRINTER = 'Hubungkan printer terlebih dahulu. Penerimaan berhenti saat printer terputus.';

export const PAGE_HEADING = 'Cetak laporan dari AI';
export const LINK_INVALID = 'Tautan cetak tidak valid. Minta tautan baru dari AI.';
export const WAITING_FOR_ADMIN = 'Menunggu akun dan akses admin toko…';
export const OTHER_STORE_LINK =
  'Tautan ini untuk toko lain. Pilih toko yang sesuai di Lumaro lalu buka kembali tautan. Laporan tidak akan dikirim ke printer toko saat ini.';
export const LOADING_REPORT = 'Memuat laporan…';
export const PAPER_PREFIX = 'Kertas: ';
export const PAPER_NAMES: Readonly<Record<string, string>> = { a4: 'A4 / PDF', '58mm': 'Thermal 58 mm', '80mm': 'Thermal 80 mm' };
export const STATUS_PENDING = 'Laporan siap. Periksa isinya lalu tekan Cetak laporan.';
export const STATUS_EXPIRED = 'Perintah kedaluwarsa. Minta perintah cetak baru dari AI.';
export const STATUS_CLAIMED = 'Perintah sudah diambil perangkat cetak. Periksa printer sebelum membuat perintah baru.';
export const STATUS_SUBMITTED =
  'Data diserahkan ke layanan cetak. Status ini bukan bukti bahwa kertas sudah keluar; periksa printer atau dialog cetak.';
export const STATUS_FAILED = 'Pengiriman gagal atau belum dapat dipastikan. Periksa printer sebelum meminta perintah cetak baru.';
export const A4_NOTE = 'Tombol membuka dialog cetak perangkat. Pilih printer atau Simpan sebagai PDF.';
export const PRINT_BUTTON = 'Cetak laporan';
export const SENDING = 'Mengirim…';
export const RELOAD_BUTTON = 'Muat ulang status';

export const JOB_OTHER_SCOPE = 'Perintah cetak ini berasal dari akun atau toko lain.';
export const LOAD_FAILED = 'Laporan belum dapat dimuat.';
export const CONNECT_PRINTER = 'Hubungkan printer di Pengaturan → Printer struk, lalu kembali ke laporan ini.';
export const CLAIM_UNVERIFIED = 'Perintah cetak tidak dapat diverifikasi. Muat ulang status.';
export const PRINTER_LOST = 'Printer terputus sebelum pengiriman. Hubungkan printer dan minta perintah cetak baru dari AI.';
export const DELIVERY_UNKNOWN =
  'Pengiriman ke printer belum dapat dipastikan. Periksa kertas sebelum meminta perintah cetak baru; laporan tidak dicetak ulang otomatis.';
export const PRINTED_NOT_RECORDED =
  'Data telah diserahkan ke layanan cetak, tetapi status server belum tersimpan. Periksa hasil cetak; perintah ini tidak akan dikirim ulang.';
export const NOT_PRINTED_NOT_RECORDED =
  'Status pengiriman belum dapat dipastikan. Periksa printer sebelum meminta perintah cetak baru; perintah ini tidak akan dikirim ulang.';
export const PRINT_UNCERTAIN = 'Status perintah belum dapat dipastikan. Muat ulang status sebelum melanjutkan.';

export const PREVIEW_LABEL = 'Pratinjau laporan';
export const PREVIEW_KIND: Readonly<Record<string, string>> = { weekly: 'mingguan', monthly: 'bulanan' };
export const PREVIEW_TIME_ZONE = 'Zona waktu: ';
export const PREVIEW_DAILY_CAPTION = 'Rincian harian laporan';
