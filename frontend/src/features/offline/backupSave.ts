// Whether the backup file really reached the disk: the shell saves a download in the download folder and
// tells the page, and a refused change may be discarded only once its backup exists.
import type { Unlisten } from '@/lib/shell/shellInterface';

export const DOWNLOAD_SAVED_EVENT = 'download://saved';
export const DOWNLOAD_FAILED_EVENT = 'download://failed';
// The shell answers within moments; a word that never comes counts as not saved.
export const BACKUP_SAVE_WAIT_MS = 60_000;

interface DownloadPayload {
  name?: unknown;
}

// The shell keeps the page's name, numbered when the folder already holds one: "x.json", "x (2).json".
export function isSavedName(saved: unknown, fileName: string): boolean {
  if (typeof saved !== 'string') return false;
  if (saved === fileName) return true;
  const dot = fileName.lastIndexOf('.');
  const stem = fileName.slice(0, dot);
  const extension = fileName.slice(dot);
  return saved.startsWith(`${stem} (`) && saved.endsWith(`)${extension}`) && /^\d+$/.test(saved.slice(stem.length + 2, -extension.length - 1));
}

// Starts listening before the file is handed over; the answer is true once the shell saved it. Without
// the shell's events the engine saves downloads itself and the hand-over is all there is to know.
export async function watchBackupSave(fileName: string): Promise<() => Promise<boolean>> {
  const shell = typeof window === 'undefined' ? undefined : window.__LUMARO__;
  if (typeof shell?.listen !== 'function') return () => Promise.resolve(true);
  let settle: (saved: boolean) => void = () => undefined;
  const outcome = new Promise<boolean>((resolve) => {
    settle = resolve;
  });
  const stops: Unlisten[] = await Promise.all([
    shell.listen<DownloadPayload>(DOWNLOAD_SAVED_EVENT, (payload) => {
      if (isSavedName(payload?.name, fileName)) settle(true);
    }),
    shell.listen<DownloadPayload>(DOWNLOAD_FAILED_EVENT, (payload) => {
      // A failure before the destination was chosen has no name yet.
      if (payload?.name === '' || isSavedName(payload?.name, fileName)) settle(false);
    }),
  ]);
  return async () => {
    const timer = setTimeout(() => settle(false), BACKUP_SAVE_WAIT_MS);
    try {
      return await outcome;
    } finally {
      clearTimeout(timer);
      for (const stop of stops) stop();
    }
  };
}
