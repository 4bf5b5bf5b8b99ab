// The one run-time test that splits the code base into the shell and the web edition.
export const SHELL_PRODUCT_TOKEN = 'LumaroShell/';

interface ShellSigns {
  __LUMARO__?: unknown;
  __LUMARO_INTERNALS__?: unknown;
  __LUMARO_DESKTOP__?: unknown;
}

export function isDesktopShell(): boolean {
  if (typeof window === 'undefined') return false;
  const signs = window as unknown as ShellSigns;
  if (signs.__LUMARO__ != null) return true;
  if (signs.__LUMARO_INTERNALS__ != null) return true;
  if (signs.__LUMARO_DESKTOP__ === true) return true;
  const userAgent = typeof navigator === 'undefined' ? '' : (navigator.userAgent ?? '');
  return userAgent.includes(SHELL_PRODUCT_TOKEN);
}
