// Opens an address in the user's browser: through the shell's URL opener on the desktop (its scope decides
// and may refuse), in a new tab without opener and referrer on the web, where it always succeeds.
import { isDesktopShell } from './isDesktopShell';
import { shellInterface } from './shellInterface';

export async function openExternalUrl(url: string): Promise<void> {
  if (!isDesktopShell()) {
    window.open(url, '_blank', 'noopener,noreferrer');
    return;
  }
  try {
    await shellInterface().opener.openUrl(url);
  } catch (reason) {
    // The shell rejects with plain text; callers show their own text and need an Error to catch.
    throw reason instanceof Error ? reason : new Error(String(reason));
  }
}
