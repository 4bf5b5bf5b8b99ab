// The exclusive lock of one store record: changes, queue runs and downloads never overlap, also across
// windows. Without Web Locks the tasks of this window still run one after another.
import { STORAGE_FAILED_TEXT } from './database';

export const LOCK_PREFIX = 'lumaro-data:';

const chains = new Map<string, Promise<unknown>>();

// The locks of this page, held or asked for. A page frozen into the back/forward cache keeps them (the engine
// lets them go only when it discards the page) and its tasks cannot end while frozen, so every task of the
// next page on the same record would wait for ever: they are let go when the page hides to be kept.
const leavers = new Set<() => void>();

if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', (event) => {
    if (!(event as PageTransitionEvent).persisted) return;
    for (const leave of [...leavers]) leave();
  });
}

function chained<T>(name: string, task: () => Promise<T>): Promise<T> {
  const previous = chains.get(name) ?? Promise.resolve();
  const run = previous.then(task, task);
  const settled = run.then(
    () => undefined,
    () => undefined,
  );
  chains.set(name, settled);
  void settled.then(() => {
    if (chains.get(name) === settled) chains.delete(name);
  });
  return run;
}

// The task fails with the storage text when the page hides to be kept: a request not granted yet is
// withdrawn, a held lock is released although the task, frozen, has not ended.
function lockedUntilHidden<T>(locks: LockManager, name: string, task: () => Promise<T>): Promise<T> {
  const withdraw = new AbortController();
  let release = () => {};
  const released = new Promise<never>((_, reject) => {
    release = () => reject(new Error(STORAGE_FAILED_TEXT));
  });
  // Nobody waits on it before the lock is granted.
  released.catch(() => undefined);
  const leave = () => {
    withdraw.abort(new Error(STORAGE_FAILED_TEXT));
    release();
  };
  leavers.add(leave);
  const held = locks.request(name, { mode: 'exclusive', signal: withdraw.signal }, () => Promise.race([task(), released]));
  return (held as Promise<T>).finally(() => leavers.delete(leave));
}

export function withDataLock<T>(recordKey: string, task: () => Promise<T>): Promise<T> {
  const name = LOCK_PREFIX + recordKey;
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  if (locks?.request) return lockedUntilHidden(locks, name, task);
  return chained(name, task);
}
