// Where the consent page may send the browser after a decision. The address comes from the OAuth server,
// built from a redirect that anyone could register, so only an absolute address of a scheme that cannot run
// script or read local data is followed. The desktop shell hands it to its URL opener: the app's own web
// view never shows another site.
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { openExternalUrl } from '@/lib/shell/openExternalUrl';
import { leavePage } from './leavePage';

const REFUSED_SCHEMES = new Set(['javascript:', 'data:', 'vbscript:', 'blob:', 'file:', 'about:']);

// The address to go to, or null when it must not be followed.
export function safeConsentRedirect(redirect: unknown): string | null {
  if (typeof redirect !== 'string') return null;
  let url: URL;
  try {
    // No base: a relative address is refused, it would land inside this app.
    url = new URL(redirect);
  } catch {
    return null;
  }
  return REFUSED_SCHEMES.has(url.protocol) ? null : url.href;
}

export async function followConsentRedirect(url: string): Promise<void> {
  if (isDesktopShell()) await openExternalUrl(url);
  else leavePage(url);
}
