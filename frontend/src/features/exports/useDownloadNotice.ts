// Desktop edition: the shell saves each download in the download folder (numbered, never over a
// file) and tells the page where; the page shows that place, or that the file could not be saved.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import type { Unlisten } from '@/lib/shell/shellInterface';

export const DOWNLOAD_SAVED_EVENT = 'download://saved';
export const DOWNLOAD_FAILED_EVENT = 'download://failed';
export const SAVE_FAILED_TEXT = 'Laporan belum dapat disimpan di folder unduhan.';
// The shell's word counts for this page's file only when it comes this soon after the hand-over.
const ANSWER_WINDOW_MS = 60_000;

interface SavedPayload {
  path?: unknown;
}

export function useDownloadNotice(key: string) {
  const [savedTo, setSavedTo] = useState('');
  const [saveError, setSaveError] = useState('');
  const [shownKey, setShownKey] = useState(key);
  const waitingUntil = useRef(0);

  if (shownKey !== key) {
    setShownKey(key);
    setSavedTo('');
    setSaveError('');
  }

  useEffect(() => {
    waitingUntil.current = 0;
  }, [key]);

  useEffect(() => {
    const shell = window.__LUMARO__;
    if (!isDesktopShell() || !shell) return;
    let gone = false;
    const stops: Unlisten[] = [];
    const answered = () => {
      if (Date.now() > waitingUntil.current) return false;
      waitingUntil.current = 0;
      return true;
    };
    const keep = (stop: Unlisten) => (gone ? stop() : stops.push(stop));
    shell
      .listen<SavedPayload>(DOWNLOAD_SAVED_EVENT, (payload) => {
        if (answered() && typeof payload?.path === 'string') setSavedTo(payload.path);
      })
      .then(keep, () => {});
    shell
      .listen(DOWNLOAD_FAILED_EVENT, () => {
        if (answered()) setSaveError(SAVE_FAILED_TEXT);
      })
      .then(keep, () => {});
    return () => {
      gone = true;
      for (const stop of stops) stop();
    };
  }, []);

  // Called as an export begins (earlier notices go) and once its file was handed over.
  const forgetNotice = useCallback(() => {
    waitingUntil.current = 0;
    setSavedTo('');
    setSaveError('');
  }, []);
  const expectDownload = useCallback(() => {
    waitingUntil.current = Date.now() + ANSWER_WINDOW_MS;
  }, []);

  return { savedTo, saveError, forgetNotice, expectDownload };
}
