import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { bridgeLegacySession } from '@/lib/session/legacyBridge';
import { requireSessionToken } from '@/lib/session/sessionToken';
import { requestStore } from './requestStore';

export const STORE_HEADER = 'X-Lumaro-Organization';
export const STORE_CHANGED_TEXT = 'Toko berubah. Muat ulang data toko.';

export type HeaderMap = Record<string, string>;

function hasHeader(headers: HeaderMap, name: string): boolean {
  const lower = name.toLowerCase();
  return Object.keys(headers).some((key) => key.toLowerCase() === lower);
}

function deleteHeader(headers: HeaderMap, name: string): void {
  const lower = name.toLowerCase();
  for (const key of Object.keys(headers)) if (key.toLowerCase() === lower) delete headers[key];
}

export async function authHeaders(extra: HeaderMap = {}): Promise<HeaderMap> {
  const headers: HeaderMap = { ...extra };
  if (!hasHeader(headers, 'Accept')) headers.Accept = 'application/json';
  if (isDesktopShell()) {
    deleteHeader(headers, 'Authorization');
    headers.Authorization = `Bearer ${requireSessionToken()}`;
    return headers;
  }
  const before = requestStore();
  await bridgeLegacySession();
  const after = requestStore();
  if (after.counter !== before.counter) throw new Error(STORE_CHANGED_TEXT);
  deleteHeader(headers, 'Authorization');
  deleteHeader(headers, STORE_HEADER);
  if (before.id) headers[STORE_HEADER] = before.id;
  return headers;
}
