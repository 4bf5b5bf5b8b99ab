// A sign-in or account that the protected storage refused to keep, told to the user until dismissed.
// The session code reports it; the sign-in page and the application frame show it.
import { useSyncExternalStore } from 'react';

let notice: string | null = null;
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of listeners) listener();
}

export function reportCredentialNotice(text: string): void {
  notice = text;
  changed();
}

export function dismissCredentialNotice(): void {
  if (notice === null) return;
  notice = null;
  changed();
}

export function currentCredentialNotice(): string | null {
  return notice;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useCredentialNotice(): string | null {
  return useSyncExternalStore(subscribe, currentCredentialNotice, currentCredentialNotice);
}
