// Web edition: a token that an earlier version left in local storage is turned into the
// cookie session once, by the web host. One bridge runs at a time; later callers share it.
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { SAVED_ACCOUNTS_ENTRY, SESSION_TOKEN_ENTRY } from './protectedStorage';
import { currentSessionGeneration } from './sessionToken';
import { timedFetch } from './timedFetch';

export const BRIDGE_TIMEOUT_MS = 15_000;
export const BRIDGE_FAILED = 'Sesi belum dapat dipulihkan. Coba lagi.';

let running: Promise<void> | null = null;

function legacyToken(): string | null {
  try {
    return localStorage.getItem(SESSION_TOKEN_ENTRY) || null;
  } catch {
    return null;
  }
}

function removeLegacyEntries(): void {
  localStorage.removeItem(SESSION_TOKEN_ENTRY);
  localStorage.removeItem(SAVED_ACCOUNTS_ENTRY);
}

async function runBridge(token: string): Promise<void> {
  const generation = currentSessionGeneration();
  let response: Response | null = null;
  try {
    response = await timedFetch(
      `${window.location.origin}/auth/bridge`,
      {
        method: 'POST',
        credentials: 'same-origin',
        cache: 'no-store',
        headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
        body: JSON.stringify({ token }),
      },
      BRIDGE_TIMEOUT_MS,
    );
  } catch {
    response = null;
  }
  if (generation !== currentSessionGeneration()) return;
  if (response && (response.ok || response.status === 401)) {
    removeLegacyEntries();
    return;
  }
  throw new Error(BRIDGE_FAILED);
}

export function bridgeLegacySession(): Promise<void> {
  if (isDesktopShell()) return Promise.resolve();
  if (running) return running;
  const token = legacyToken();
  if (!token) return Promise.resolve();
  running = runBridge(token).finally(() => {
    running = null;
  });
  return running;
}
