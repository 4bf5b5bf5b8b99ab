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
// What the store is known to hold: as loaded, then as each accepted write left it.
const stored = new Map<ProtectedEntry, string>();
// Entries whose copy the store refused to keep: held in memory for this run only, never in web storage.
const memoryOnly = new Set<ProtectedEntry>();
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
      if (value === null) {
        copies.delete(name);
        stored.delete(name);
      } else {
        copies.set(name, value);
        stored.set(name, value);
      }
    }
  })();
  writes = load;
  await load;
}

export function readProtected(name: ProtectedEntry): string | null {
  return copies.get(name) ?? null;
}

// Changes the copy at once and queues the write. Answers the store's failure text when it refuses the
// write (keyring prompt cancelled, no Secret Service), else null. A refused value stays in the copy for
// this run only (`heldForThisRunOnly`), so a machine without a keyring can still be used; it is never
// written anywhere else. A refused removal keeps the copy empty: a sign-out still signs out in the page.
export function writeProtected(name: ProtectedEntry, value: string | null): Promise<string | null> {
  if (value === null) copies.delete(name);
  else copies.set(name, value);
  const store = backend;
  const outcome = writes.then(async (): Promise<string | null> => {
    try {
      if (value === null) {
        await store.delete(name);
        stored.delete(name);
      } else {
        await store.set(name, value);
        stored.set(name, value);
      }
      if (copies.get(name) === value || value === null) memoryOnly.delete(name);
      return null;
    } catch (error) {
      // The text comes from the shell and never carries the value.
      lastWriteError = errorText(error);
      console.warn(`Penyimpanan kredensial gagal (${name}): ${lastWriteError}`);
      if (value === null) memoryOnly.delete(name);
      else if (copies.get(name) === value) memoryOnly.add(name);
      return lastWriteError;
    }
  });
  writes = outcome.then(() => undefined);
  return outcome;
}

// True while the page holds a value of the entry that the store refused to keep: it is gone when the
// window closes.
export function heldForThisRunOnly(name: ProtectedEntry): boolean {
  return memoryOnly.has(name) && copies.has(name);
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
  stored.clear();
  memoryOnly.clear();
  backend = shellCredentialBackend;
  writes = Promise.resolve();
  lastWriteError = null;
}
