// The sign-in service's client, created once with the base address of the edition.
import { createAuthClient } from 'better-auth/client';
import { buildSettings } from '@/lib/buildSettings';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';

export function signInBaseUrl(): string {
  if (isDesktopShell()) return buildSettings.authBase.replace(/\/+$/, '');
  return `${window.location.origin}/auth`;
}

export const authClient = createAuthClient({
  baseURL: typeof window === 'undefined' ? buildSettings.authBase : signInBaseUrl(),
  fetchOptions: { credentials: 'include' },
  sessionOptions: { refetchOnWindowFocus: false },
});

export type AuthClient = typeof authClient;
