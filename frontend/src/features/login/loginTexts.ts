export const LOADING_TEXT = 'Memuat...';
export const UNEXPECTED_ERROR = 'Terjadi kesalahan yang tidak terduga';
export const SESSION_NOT_VERIFIED = 'Sesi belum dapat diverifikasi. Silakan coba lagi.';
export const SESSION_NOT_CREATED = 'Gagal membuat sesi. Silakan coba lagi.';
export const CALLBACK_NOT_FINISHED = 'Gagal menyelesaikan autentikasi. Silakan coba lagi.';
export const CALLBACK_FAILED = 'Autentikasi gagal. Silakan coba lagi.';
export const GOOGLE_FAILED = 'Gagal masuk dengan Google';
export const CANCEL_GOOGLE = 'Batalkan';
export const GOOGLE_WAIT_EXPIRED = 'Waktu login Google habis. Silakan coba lagi.';
// The shell edition waits for the browser's return as long as the login state it sent lives (15 minutes):
// a later link could not be accepted anyway.
export const GOOGLE_WAIT_MS = 900_000;
export const SAVED_ACCOUNT_NOT_VERIFIED = 'Sesi akun ini belum dapat diverifikasi. Coba lagi atau masuk dengan Google.';
export const PASSWORD_TOO_SHORT = 'Kata sandi minimal 8 karakter';
export const PASSWORD_MIN_LENGTH = 8;
export const DEFAULT_SIGN_UP_NAME = 'Pengguna';

// Waits of the web edition: the session read after a provider's return, and after an e-mail sign-in.
export const RETURN_ATTEMPTS = 4;
export const returnWaitMs = (attempt: number) => 500 + 300 * attempt;
export const SIGN_IN_EXTRA_READS = 3;
export const SIGN_IN_READ_GAP_MS = 300;

export function signUpName(email: string): string {
  return email.split('@')[0] || DEFAULT_SIGN_UP_NAME;
}

export function isInvalidCallbackError(error: unknown): boolean {
  const { message, code } = (error ?? {}) as { message?: unknown; code?: unknown };
  if (code === 'INVALID_CALLBACKURL') return true;
  if (typeof message !== 'string') return false;
  const lower = message.toLowerCase();
  return message.includes('INVALID_CALLBACKURL') || lower.includes('invalid callbackurl') || lower.includes('invalid callback');
}
