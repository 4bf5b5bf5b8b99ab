// Texts of the offline screens of the shell edition.
import type { QueueEntry } from '@/lib/offline';
import { formatDateTime } from '@/lib/format/dateTime';
import { formatRupiah } from '@/lib/format/money';

export const OFFLINE_SYNCED_EVENT = 'lumaro-offline-synced';

export const DISCONNECTED_NOTICE = 'Koneksi terputus. Perubahan disimpan di perangkat ini.';
export const RECONNECTED_NOTICE = 'Koneksi tersedia kembali. Konfirmasi sync untuk memperbarui data.';
export const MANUAL_UNREACHABLE_NOTICE = 'Koneksi belum tersedia. Data lokal aman; coba Sync lagi setelah terhubung.';
export const syncDoneText = (sent: number) => `Sync selesai. ${sent} perubahan dikirim; data offline diperbarui.`;
export const SYNC_FAILED_TEXT = 'Sync gagal. Data lokal tetap tersimpan.';
export const ONLINE_MODE_NOTICE = 'Mode online aktif.';
export const OFFLINE_MODE_NOTICE = 'Mode offline aktif. Perubahan akan disimpan lokal.';
export const MODE_FAILED_TEXT = 'Mode belum dapat diubah.';
export const BACKUP_FAILED_TEXT = 'Cadangan belum dapat dibuat.';

export const SYNC_DIALOG_HEADING = 'Koneksi tersedia — sinkronkan data?';
export const pendingLine = (store: string, pending: number) => `${store}: ${pending} perubahan lokal menunggu dikirim ke server.`;
export const FORCED_OFFLINE_LINE = 'Konfirmasi akan mengaktifkan mode online dan memulai sync.';
export const QUEUE_ORDER_LINE = 'Setelah dikonfirmasi, antrean dikirim berurutan dan data perangkat diperbarui.';
export const DATA_KEPT_LINE = 'Jika gagal atau terjadi konflik, data lokal tetap tersimpan.';
export const RESULT_HEADING = 'Hasil sinkronisasi';

export const SETTINGS_HEADING = 'Koneksi & sinkronisasi';
export const SETTINGS_DESCRIPTION = 'Atur mode koneksi dan sinkronkan data toko yang tersimpan di perangkat ini.';
export const waitingLine = (pending: number) => `${pending} perubahan menunggu sync`;
export const NOT_READY_LINE = 'Data offline belum siap. Gunakan Sync manual saat online untuk mengunduh katalog.';
export const DEVICE_DATA_LINE = 'Menggunakan data perangkat. Foto, kelola akun/toko, dan pembatalan transaksi membutuhkan internet.';

// A change the server refuses for good, and the way to let it go.
export const REFUSED_HEADING = 'Perubahan ditolak server';
export const BACKUP_BEFORE_DISCARD = 'Simpan cadangan terlebih dahulu; setelah itu perubahan ini dapat dibuang agar antrean lainnya terkirim.';
export const DISCARD_BUTTON = 'Buang perubahan';
export const DISCARD_HEADING = 'Buang perubahan yang ditolak?';
export const DISCARD_EXPLANATION =
  'Perubahan ini dan perubahan lain yang memakai datanya dihapus dari antrean perangkat. Cadangan yang sudah disimpan tetap memuatnya. Data toko diunduh ulang dari server pada sync berikutnya.';
export const discardedNotice = (count: number) => `${count} perubahan dibuang dari antrean.`;

const RESOURCE_LABELS: Record<QueueEntry['resource'], string> = {
  products: 'Produk',
  discounts: 'Diskon',
  expenses: 'Pengeluaran',
  transactions: 'Transaksi',
};
const METHOD_LABELS: Record<QueueEntry['method'], string> = { POST: 'baru', PATCH: 'diubah', DELETE: 'dihapus' };

export function describeChange(entry: QueueEntry): string {
  const id = entry.localId < 0 ? `Lokal-${-entry.localId}` : `#${entry.localId}`;
  const row = (entry.result ?? entry.before) as { name?: unknown; description?: unknown } | null;
  const name = typeof row?.name === 'string' ? row.name : typeof row?.description === 'string' ? row.description : null;
  return `${RESOURCE_LABELS[entry.resource]} ${id}${name ? ` "${name}"` : ''} (${METHOD_LABELS[entry.method]})`;
}

export const refusedLine = (entry: QueueEntry) => `${describeChange(entry)}: ${entry.error ?? ''}`;

// The server's status, and for a refusal that might have passed, how often and since when it came.
export function refusalStatusLine(entry: QueueEntry): string {
  const repeated = entry.refusals ? `; ditolak ${entry.refusals} kali sejak ${formatDateTime(entry.firstRefusedAt)}` : '';
  return `Status server: ${entry.errorStatus ?? '-'}${repeated}.`;
}

export const leavingSalesLine = (sales: number, total: number) => `${sales} penjualan senilai ${formatRupiah(total)} ikut dibuang dari antrean.`;

// The failure's own text, unless it is the engine's (a lost request): that one is never shown.
export function errorText(error: unknown, fallback: string): string {
  const engines = error instanceof TypeError || error instanceof DOMException;
  return error instanceof Error && error.message && !engines ? error.message : fallback;
}

// The cashier page while the device holds no copy of the store (it cannot sell without a connection then).
export const CASHIER_NOT_READY_TEXT = 'Data offline belum siap: tanpa internet, kasir belum dapat mencatat penjualan.';
export const CASHIER_PREPARING_TEXT = 'Mengunduh data offline toko…';
export const PREPARE_BUTTON_TEXT = 'Siapkan data offline';
export const PREPARE_FAILED_TEXT = 'Data offline belum dapat diunduh. Periksa koneksi, lalu coba lagi.';
