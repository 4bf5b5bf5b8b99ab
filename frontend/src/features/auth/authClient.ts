import { createAuthClient } from 'better-auth/client';
import { buildSettings } from '../../lib/buildSettings';
import { isDesktopShell } from '../../lib/shell/isDesktopShell';

// Fixed once at start: the web host forwards `/auth` of its own origin to the sign-in service.
export const authClient = createAuthClient({
  baseURL: isDesktopShell() ? buildSettings.authBase : `${window.location.origin}/auth`,
});
