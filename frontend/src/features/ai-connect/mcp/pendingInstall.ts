// An install the admin started from the MCP tab, kept in session storage for 600 s so a reload still
// follows it, and the rule that tells it has completed.
import { AI_APPS, detectAiApp, type AiApp } from './aiApps';

export const PENDING_KEY_PREFIX = 'lumaro.aiConnect.pending.';
export const PENDING_LIFETIME_MS = 600_000;
// A connection created a little before the recorded start still counts: the two clocks differ.
export const CREATED_BEFORE_START_MS = 5_000;

export interface PendingInstall {
  app: AiApp;
  at: number;
}

export interface ConnectionStart {
  name: string;
  created_at: string;
  revoked_at: string | null;
}

const keyOf = (storeId: string) => PENDING_KEY_PREFIX + storeId;

export function isPendingValid(pending: PendingInstall, now: number): boolean {
  return Number.isFinite(pending.at) && pending.at <= now && now - pending.at <= PENDING_LIFETIME_MS;
}

function parsePending(text: string): PendingInstall | null {
  try {
    const value = JSON.parse(text) as { app?: unknown; at?: unknown };
    if (typeof value !== 'object' || value === null) return null;
    if (!(AI_APPS as readonly unknown[]).includes(value.app) || typeof value.at !== 'number') return null;
    return { app: value.app as AiApp, at: value.at };
  } catch {
    return null;
  }
}

// The stored install when it is still valid; anything else stored is removed.
export function readPendingInstall(storeId: string, now: number, storage: Storage | null = sessionStorageOrNull()): PendingInstall | null {
  try {
    const text = storage?.getItem(keyOf(storeId));
    if (text == null) return null;
    const pending = parsePending(text);
    if (pending && isPendingValid(pending, now)) return pending;
    storage?.removeItem(keyOf(storeId));
  } catch {
    // Storage refused: the install is followed in memory only.
  }
  return null;
}

export function savePendingInstall(storeId: string, pending: PendingInstall, storage: Storage | null = sessionStorageOrNull()): void {
  try {
    storage?.setItem(keyOf(storeId), JSON.stringify(pending));
  } catch {
    // As above.
  }
}

export function removePendingInstall(storeId: string, storage: Storage | null = sessionStorageOrNull()): void {
  try {
    storage?.removeItem(keyOf(storeId));
  } catch {
    // As above.
  }
}

// Done when a live connection of that app was created no earlier than 5 s before the install started.
export function isInstallDone(pending: PendingInstall, connections: readonly ConnectionStart[]): boolean {
  return connections.some((connection) => {
    if (connection.revoked_at) return false;
    if (detectAiApp(connection.name) !== pending.app) return false;
    const created = Date.parse(connection.created_at);
    return Number.isFinite(created) && created >= pending.at - CREATED_BEFORE_START_MS;
  });
}

function sessionStorageOrNull(): Storage | null {
  try {
    return typeof sessionStorage === 'undefined' ? null : sessionStorage;
  } catch {
    return null;
  }
}
