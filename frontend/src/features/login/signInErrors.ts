// Indonesian texts for the sign-in service's error codes: the service's own (English) message is never shown.
import { PASSWORD_TOO_SHORT, SESSION_NOT_CREATED } from './loginTexts';

export const WRONG_CREDENTIALS = 'Email atau kata sandi salah.';
export const EMAIL_INVALID = 'Alamat email tidak valid.';
export const PASSWORD_TOO_LONG = 'Kata sandi terlalu panjang.';
export const EMAIL_TAKEN = 'Email ini sudah terdaftar. Masuk dengan email ini atau gunakan email lain.';
export const EMAIL_NOT_VERIFIED = 'Email belum diverifikasi.';
export const ACCOUNT_NOT_CREATED = 'Akun belum dapat dibuat. Silakan coba lagi.';
export const TOO_MANY_ATTEMPTS = 'Terlalu banyak percobaan. Tunggu sebentar, lalu coba lagi.';

const TOO_MANY_REQUESTS_STATUS = 429;

// Codes of the sign-in service (its error body's `code`); a wrong e-mail and a wrong password read the same.
const CODE_TEXTS: Record<string, string> = {
  INVALID_EMAIL_OR_PASSWORD: WRONG_CREDENTIALS,
  INVALID_PASSWORD: WRONG_CREDENTIALS,
  USER_NOT_FOUND: WRONG_CREDENTIALS,
  CREDENTIAL_ACCOUNT_NOT_FOUND: WRONG_CREDENTIALS,
  INVALID_EMAIL: EMAIL_INVALID,
  PASSWORD_TOO_SHORT,
  PASSWORD_TOO_LONG,
  USER_ALREADY_EXISTS: EMAIL_TAKEN,
  USER_ALREADY_EXISTS_USE_ANOTHER_EMAIL: EMAIL_TAKEN,
  EMAIL_NOT_VERIFIED,
  FAILED_TO_CREATE_USER: ACCOUNT_NOT_CREATED,
  FAILED_TO_CREATE_SESSION: SESSION_NOT_CREATED,
};

// The text for an error answer of the sign-in client; anything unknown gets the step's own `fallback`.
export function signInErrorText(error: unknown, fallback: string): string {
  const { code, status } = (error ?? {}) as { code?: unknown; status?: unknown };
  if (typeof code === 'string' && Object.hasOwn(CODE_TEXTS, code)) return CODE_TEXTS[code];
  if (status === TOO_MANY_REQUESTS_STATUS) return TOO_MANY_ATTEMPTS;
  return fallback;
}

// An error answer of the sign-in client (a plain object with the HTTP status), not a thrown Error of ours.
export function isSignInServiceError(error: unknown): boolean {
  return typeof error === 'object' && error !== null && !(error instanceof Error) && typeof (error as { status?: unknown }).status === 'number';
}
