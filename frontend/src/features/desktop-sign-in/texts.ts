// Texts and limits of the desktop sign-in through the system browser.
export const BROWSER_OPENED = 'Pilih akun Google di browser, lalu ketuk Buka Lumaro untuk menyelesaikan login.';
export const VERIFYING = 'Memverifikasi login Google…';
export const LINK_NOT_VERIFIED = 'Login Google tidak dapat diverifikasi. Silakan coba lagi.';
export const LINK_CHECK_FAILED = 'Sesi login belum dapat diperiksa. Periksa koneksi lalu coba lagi.';
export const SIGNED_IN_OPENING = 'Login berhasil. Membuka ruang kerja Anda…';

export const CONNECTING_TITLE = 'Menyambungkan akun Google';
export const CONNECTING_TEXT = 'Pilih akun Google, lalu ketuk Buka Lumaro untuk kembali ke aplikasi.';
export const NOT_CONNECTED_TITLE = 'Login belum tersambung';
export const NOT_CONNECTED_TEXT = 'Tutup halaman ini, lalu coba lagi dari aplikasi Lumaro.';
export const INVALID_SIGN_IN_ADDRESS = 'Alamat login Google tidak valid.';

export const TRANSFER_TITLE = 'Login berhasil';
export const TRANSFER_TEXT = 'Ketuk tombol di bawah untuk menyelesaikan login di aplikasi Lumaro.';
export const OPEN_APP = 'Buka Lumaro';
export const SESSION_NOT_RECEIVED = 'Sesi Google belum diterima Lumaro. Tutup tab ini lalu coba lagi dari aplikasi.';

export const DESKTOP_SIGN_IN_PATH = '/auth/desktop-sign-in';
export const CALLBACK_PATH = '/auth/callback';
export const STATE_PARAM = 'state';
export const NATIVE_STATE_PARAM = 'nativeState';
export const APP_IDENTIFIER = 'studio.tesk.lumaro';
