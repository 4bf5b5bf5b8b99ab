// Where a user goes: the default page of a role, and the page that follows a sign-in.
export const RETURN_PATH_KEY = 'lumaro.aiConnect.returnTo';
export const AFTER_SIGN_IN_FALLBACK = '/ringkasan';

// Only these routes keep the path a signed-out visitor asked for.
export const RESUMABLE_PATHS = ['/ai-connect/authorize', '/laporan/cetak'] as const;

const TICKET_PREFIX = '/ai-connect/authorize?ticket=';
const REPORT_PRINT_PATH = '/laporan/cetak';
const PLACEHOLDER_ORIGIN = 'https://return-path.invalid';
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export type PageKey = 'ringkasan' | 'kasir';

export function defaultPageKey(role: string | null | undefined): PageKey {
  return role === 'admin' ? 'ringkasan' : 'kasir';
}

function reportPrintPath(value: string): string | null {
  let url: URL;
  try {
    url = new URL(value, PLACEHOLDER_ORIGIN);
  } catch {
    return null;
  }
  if (url.origin !== PLACEHOLDER_ORIGIN || url.pathname !== REPORT_PRINT_PATH) return null;
  const job = url.searchParams.get('job');
  const store = url.searchParams.get('store');
  if (!job || !store || !UUID.test(job) || !UUID.test(store)) return null;
  return `${REPORT_PRINT_PATH}?${new URLSearchParams({ job, store }).toString()}`;
}

export function postLoginPath(storage: Storage = sessionStorage): string {
  let value: string | null = null;
  try {
    value = storage.getItem(RETURN_PATH_KEY);
    storage.removeItem(RETURN_PATH_KEY);
  } catch {
    return AFTER_SIGN_IN_FALLBACK;
  }
  if (value === null) return AFTER_SIGN_IN_FALLBACK;
  if (value.startsWith(TICKET_PREFIX)) return value;
  if (value.startsWith(`${REPORT_PRINT_PATH}?`)) return reportPrintPath(value) ?? AFTER_SIGN_IN_FALLBACK;
  return AFTER_SIGN_IN_FALLBACK;
}

export function rememberReturnPath(pathname: string, search: string, storage: Storage = sessionStorage): void {
  if (!(RESUMABLE_PATHS as readonly string[]).includes(pathname)) return;
  try {
    storage.setItem(RETURN_PATH_KEY, pathname + search);
  } catch {
    // Storage refused (private mode): the user lands on the default page after signing in.
  }
}
