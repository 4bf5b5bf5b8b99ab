// Request addresses of the remote API and the one request function every call goes through.
import { buildSettings } from '@/lib/buildSettings';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { trackForeground } from './foreground';

export const WEB_API_PREFIX = '/api';
export const MISSING_API_BASE_TEXT = 'The API address is not configured (build setting "apiBase").';

export function apiBase(configured: string = buildSettings.apiBase): string {
  const base = (configured ?? '').replace(/\/+$/, '');
  if (!base) throw new Error(MISSING_API_BASE_TEXT);
  return base;
}

export function apiUrl(path: string): string {
  return (isDesktopShell() ? apiBase() : WEB_API_PREFIX) + path;
}

export function apiUrlTrimmed(path: string): string {
  return apiUrl(path);
}

export type FetchFunction = (input: RequestInfo | URL, init?: RequestInit) => Promise<Response>;

// The shell edition's local-first router takes over while an offline account is open.
let router: FetchFunction | null = null;

export function setApiRouter(next: FetchFunction | null): void {
  router = next;
}

export function apiFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  return trackForeground(router ? router(input, init) : fetch(input, init));
}
