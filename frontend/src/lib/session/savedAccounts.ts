// Accounts signed in on this device (shell edition), newest first, one entry per user.
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { SAVED_ACCOUNTS_ENTRY, readProtected, writeProtected } from './protectedStorage';
import { setSessionToken } from './sessionToken';
import type { AuthUser, SavedAccount } from './types';

// The protected storage refused the account: without a connection, or at the next start, it cannot be opened.
export const ACCOUNT_NOT_KEPT =
  'Akun ini belum dapat disimpan di komputer ini. Saat Lumaro dibuka lagi atau tanpa koneksi, Anda perlu masuk lagi. Izinkan penyimpanan kredensial sistem (keyring), lalu masuk lagi.';

function isSavedAccount(entry: unknown): entry is SavedAccount {
  if (typeof entry !== 'object' || entry === null) return false;
  const { id, email, token } = entry as Record<string, unknown>;
  return typeof id === 'string' && typeof email === 'string' && typeof token === 'string' && token.length > 0;
}

export function parseSavedAccounts(text: string | null): SavedAccount[] {
  if (!text) return [];
  let list: unknown;
  try {
    list = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(list)) return [];
  const seen = new Set<string>();
  const accounts: SavedAccount[] = [];
  for (const entry of list) {
    if (!isSavedAccount(entry) || seen.has(entry.id)) continue;
    seen.add(entry.id);
    accounts.push(entry);
  }
  return accounts;
}

export function readSavedAccounts(): SavedAccount[] {
  if (!isDesktopShell()) return [];
  return parseSavedAccounts(readProtected(SAVED_ACCOUNTS_ENTRY));
}

function writeSavedAccounts(accounts: SavedAccount[]): Promise<string | null> {
  return writeProtected(SAVED_ACCOUNTS_ENTRY, JSON.stringify(accounts));
}

// Answers the protected storage's failure text when it refused the list or the token, else null.
export async function saveAccount(user: AuthUser, token: string | null | undefined): Promise<string | null> {
  if (!token || !isDesktopShell()) return null;
  const others = readSavedAccounts().filter((account) => account.id !== user.id);
  const list = writeSavedAccounts([{ ...user, token }, ...others]);
  const kept = setSessionToken(token);
  return (await list) ?? (await kept);
}

export function forgetAccount(token: string): void {
  if (!isDesktopShell()) return;
  const accounts = readSavedAccounts();
  const kept = accounts.filter((account) => account.token !== token);
  if (kept.length !== accounts.length) void writeSavedAccounts(kept);
}

export function withoutToken(account: SavedAccount): AuthUser {
  const { token: _token, ...user } = account;
  return user;
}
