// The version text of the "Lainnya" tab: the shell's application version in the desktop edition.
import { useEffect, useState } from 'react';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { shellInterface } from '@/lib/shell/shellInterface';
import { VERSION_LOADING, VERSION_UNAVAILABLE, VERSION_WEB } from './settingsTexts';

export function useAppVersion(): string {
  const desktop = isDesktopShell();
  const [version, setVersion] = useState(desktop ? VERSION_LOADING : VERSION_WEB);
  useEffect(() => {
    if (!desktop) return;
    let live = true;
    const answer = (text: string) => {
      if (live) setVersion(text);
    };
    Promise.resolve()
      .then(() => shellInterface().app.getVersion())
      .then((text) => answer(typeof text === 'string' && text !== '' ? text : VERSION_UNAVAILABLE))
      .catch(() => answer(VERSION_UNAVAILABLE));
    return () => {
      live = false;
    };
  }, [desktop]);
  return version;
}
