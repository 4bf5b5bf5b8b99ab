// Switching between the accounts saved on this device (shell edition).
import { useCallback, useState } from 'react';
import { verifyApiToken } from '@/lib/auth/nativeSession';
import { assignAfterProtectedWrites } from '@/lib/session/protectedStorage';
import { readSavedAccounts } from '@/lib/session/savedAccounts';
import { getSessionToken, setSessionToken } from '@/lib/session/sessionToken';
import type { SavedAccount } from '@/lib/session/types';

export const ACCOUNT_SWITCH_FAILED = 'Sesi akun ini sudah habis atau koneksi bermasalah. Masuk lagi untuk melanjutkan.';
export const ACCOUNT_SWITCH_NOT_KEPT =
  'Akun ini belum dapat dipilih karena komputer ini tidak dapat menyimpan login-nya. Izinkan penyimpanan kredensial sistem (keyring), lalu coba lagi.';
export const AFTER_SWITCH_PATH = '/ringkasan';

export interface AccountSwitch {
  accounts: SavedAccount[];
  activeToken: string | null;
  checkingId: string | null;
  error: string | null;
  switchTo: (account: SavedAccount) => Promise<void>;
}

export function useAccountSwitch(): AccountSwitch {
  const [checkingId, setCheckingId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const accounts = readSavedAccounts();
  const activeToken = getSessionToken();

  const switchTo = useCallback(async (account: SavedAccount) => {
    if (account.token === getSessionToken()) return;
    setCheckingId(account.id);
    setError(null);
    const accepted = await verifyApiToken(account.token);
    if (!accepted) {
      setCheckingId(null);
      setError(ACCOUNT_SWITCH_FAILED);
      return;
    }
    // Refused, the token stays the current account's: a reload would quietly open that one again.
    if (await setSessionToken(account.token)) {
      setCheckingId(null);
      setError(ACCOUNT_SWITCH_NOT_KEPT);
      return;
    }
    // A full load: every provider starts again under the other account.
    await assignAfterProtectedWrites(AFTER_SWITCH_PATH);
  }, []);

  return { accounts, activeToken, checkingId, error, switchTo };
}
