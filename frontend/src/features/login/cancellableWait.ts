// Waits that end early, with a rejection, once the page that started them is left.
export class PageLeft extends Error {
  constructor() {
    super('page left');
  }
}

export interface PageLife {
  readonly left: boolean;
  wait(ms: number): Promise<void>;
  leave(): void;
}

export function pageLife(): PageLife {
  const timers = new Set<{ id: ReturnType<typeof setTimeout>; reject: (reason: unknown) => void }>();
  let left = false;
  return {
    get left() {
      return left;
    },
    wait(ms) {
      if (left) return Promise.reject(new PageLeft());
      return new Promise<void>((resolve, reject) => {
        const entry = {
          id: setTimeout(() => {
            timers.delete(entry);
            resolve();
          }, ms),
          reject,
        };
        timers.add(entry);
      });
    },
    leave() {
      left = true;
      for (const entry of timers) {
        clearTimeout(entry.id);
        entry.reject(new PageLeft());
      }
      timers.clear();
    },
  };
}
