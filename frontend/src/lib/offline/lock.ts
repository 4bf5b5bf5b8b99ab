// The exclusive lock of one store record: changes, queue runs and downloads never overlap, also across
// windows. Without Web Locks the tasks of this window still run one after another.
export const LOCK_PREFIX = 'lumaro-data:';

const chains = new Map<string, Promise<unknown>>();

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

export function withDataLock<T>(recordKey: string, task: () => Promise<T>): Promise<T> {
  const name = LOCK_PREFIX + recordKey;
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  if (locks?.request) return locks.request(name, { mode: 'exclusive' }, task) as Promise<T>;
  return chained(name, task);
}
