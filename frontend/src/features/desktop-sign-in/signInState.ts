// The login-state records of the desktop sign-in: the state the application waits for (its own storage
// and the shell's store, which a second process started by the link can read) and the state a browser
// tab carries through the provider.
import { invokeShellCommand } from './shellCommand';

export const EXPECTED_STATE_KEY = 'lumaro.native-oauth.expected';
export const PENDING_STATE_KEY = 'lumaro.native-oauth.pending';
export const STARTED_KEY_PREFIX = 'lumaro.oauth.started.';
export const STATE_LIFETIME_MS = 900_000;

export interface SignInStateRecord {
  state: string;
  expiresAt: number;
}

export function newLoginState(): string {
  return crypto.randomUUID();
}

function writeRecord(storage: Storage, key: string, state: string): void {
  const record: SignInStateRecord = { state, expiresAt: Date.now() + STATE_LIFETIME_MS };
  storage.setItem(key, JSON.stringify(record));
}

// The record's state while it is readable and unexpired; otherwise the record is removed.
export function readRecord(storage: Storage, key: string): string | null {
  const text = storage.getItem(key);
  if (text === null) return null;
  try {
    const record = JSON.parse(text) as Partial<SignInStateRecord> | null;
    if (typeof record?.state === 'string' && record.state && typeof record.expiresAt === 'number' && record.expiresAt >= Date.now()) {
      return record.state;
    }
  } catch {
    // unreadable: removed below
  }
  storage.removeItem(key);
  return null;
}

function storages(): { session: Storage; local: Storage } | null {
  if (typeof window === 'undefined') return null;
  try {
    return { session: window.sessionStorage, local: window.localStorage };
  } catch {
    return null;
  }
}

export async function rememberExpectedState(state: string): Promise<void> {
  const store = storages();
  if (store) writeRecord(store.local, EXPECTED_STATE_KEY, state);
  await invokeShellCommand('store_oauth_state', { state });
}

export async function expectedState(): Promise<string | null> {
  const store = storages();
  const local = store ? readRecord(store.local, EXPECTED_STATE_KEY) : null;
  if (local) return local;
  const native = await invokeShellCommand('peek_oauth_state');
  return typeof native === 'string' && native ? native : null;
}

export async function clearExpectedState(): Promise<void> {
  storages()?.local.removeItem(EXPECTED_STATE_KEY);
  await invokeShellCommand('clear_oauth_state');
}

export function rememberPendingState(state: string): void {
  const store = storages();
  if (!store) return;
  writeRecord(store.session, PENDING_STATE_KEY, state);
  writeRecord(store.local, PENDING_STATE_KEY, state);
}

export function readPendingState(): string | null {
  const store = storages();
  if (!store) return null;
  return readRecord(store.session, PENDING_STATE_KEY) ?? readRecord(store.local, PENDING_STATE_KEY);
}

export function clearPendingState(): void {
  const store = storages();
  if (!store) return;
  store.session.removeItem(PENDING_STATE_KEY);
  store.local.removeItem(PENDING_STATE_KEY);
}
