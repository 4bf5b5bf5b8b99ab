// Page-side copy of the shell edition's protected credential entries. The shell's store is
// reached asynchronously, so both entries are loaded before the router renders; after that
// reads are synchronous, writes change the copy at once and reach the store one after another.
import { invokeShellCommand } from '@/lib/shell/shellInterface';

export const SESSION_TOKEN_ENTRY = 'lumaro.session.token';
export const SAVED_ACCOUNTS_ENTRY = 'lumaro.native.accounts.v1';
export const PROTECTED_ENTRIES = [SESSION_TOKEN_ENTRY, SAVED_ACCOUNTS_ENTRY] as const;
export type ProtectedEntry = (typeof PROTECTED_ENTRIES)[number];

export interface CredentialBackend {
  get(name: ProtectedEntry): Promise<string | null>;
  set(name: ProtectedEntry, value: string): Promise<void>;
  delete(name: ProtectedEntry): Promise<void>;
}

export const shellCredentialBackend: CredentialBackend = {
  async get(name) {
    const value = await invokeShellCommand<unknown>('credentials.get', { name });
    return typeof value === 'string' ? value : null;
  },
  async set(name, value) {
    await invokeShellCommand('credentials.set', { name, value });
  },
  async delete(name) {
    await invokeShellCommand('credentials.delete', { name });
  },
};

const copies = new Map<ProtectedEntry, string>();
let backend: CredentialBackend = shellCredentialBackend;
let writes: Promise<void> = Promise.resolve();
let lastWriteError: string | null = null;

function legacyStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// Moves a value an earlier version left in local storage: written, read back, and only
// then removed. Answers the value the page should use.
async function migrateEntry(store: CredentialBackend, name: ProtectedEntry): Promise<string | null> {
  const local = legacyStorage();
  const legacy = local?.getItem(name) ?? null;
  if (legacy !== null) {
    try {
      await store.set(name, legacy);
      if ((await store.get(name)) === legacy) {
        local?.removeItem(name);
        return legacy;
      }
    } catch {
      // kept in local storage for the next start
    }
    return legacy;
  }
  try {
    return await store.get(name);
  } catch {
    return null;
  }
}

export async function loadProtectedEntries(store: CredentialBackend = shellCredentialBackend): Promise<void> {
  backend = store;
  const load = (async () => {
    for (const name of PROTECTED_ENTRIES) {
      const value = await migrateEntry(store, name);
      if (value === null) copies.delete(name);
      else copies.set(name, value);
    }
  })();
  writes = load;
  await load;
}

export function readProtected(name: ProtectedEntry): string | null {
  return copies.get(name) ?? null;
}

export function writeProtected(name: ProtectedEntry, value: string | null): void {
  if (value === null) copies.delete(name);
  else copies.set(name, value);
  const store = backend;
  writes = writes.then(async () => {
    try {
      if (value === null) await store.delete(name);
      else await store.set(name, value);
    } catch (error) {
      // The text comes from the shell and never carries the value.
      lastWriteError = errorText(error);
      console.warn(`Penyimpanan kredensial gagal (${name}): ${lastWriteError}`);
    }
  });
}

// Resolves once every write made so far has reached the store (or failed).
export function flushProtectedWrites(): Promise<void> {
  return writes;
}

// A full page load drops the page's copy; writes still on their way must land first.
export async function assignAfterProtectedWrites(url: string): Promise<void> {
  await flushProtectedWrites();
  window.location.assign(url);
}

export function protectedWriteError(): string | null {
  return lastWriteError;
}

export function resetProtectedEntriesForTests(): void {
  copies.clear();
  backend = shellCredentialBackend;
  writes = Promise.resolve();
  lastWriteError = null;
}
