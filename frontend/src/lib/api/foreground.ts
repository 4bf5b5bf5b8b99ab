// What the page is waiting for now: its own API requests on their way and the user's latest input. Background
// work that shares the page's thread (the desktop edition's download of the store's copy) gives way to both.
export const QUIET_AFTER_INPUT_MS = 400;
const WAIT_STEP_MS = 50;
// A request the page keeps waiting on (one that itself waits for the background work, say) holds that work
// back this long at most each time.
export const MAX_GIVE_WAY_MS = 3_000;

let inFlight = 0;
let lastInput = Number.NEGATIVE_INFINITY;
let watching = false;

// Counts a request of the page from its start until its answer or failure.
export function trackForeground<T>(request: Promise<T>): Promise<T> {
  inFlight += 1;
  // Taken as a promise whatever it is: a stand-in fetch may answer a plain value.
  return Promise.resolve(request).finally(() => {
    inFlight -= 1;
  });
}

// Typing and pressing, seen before the page's own handlers; the quiet after them covers the search's wait
// before it asks.
function watchInput(): void {
  if (watching || typeof window === 'undefined') return;
  watching = true;
  const noted = () => {
    lastInput = performance.now();
  };
  for (const kind of ['input', 'keydown', 'pointerdown']) window.addEventListener(kind, noted, { capture: true, passive: true });
}

export function isPageBusy(now = performance.now()): boolean {
  return inFlight > 0 || now - lastInput < QUIET_AFTER_INPUT_MS;
}

// Resolves once no request of the page is on its way and the user has been still for a moment, or after
// MAX_GIVE_WAY_MS.
export async function pageAtRest(): Promise<void> {
  watchInput();
  const until = performance.now() + MAX_GIVE_WAY_MS;
  while (isPageBusy() && performance.now() < until) await new Promise((resolve) => setTimeout(resolve, WAIT_STEP_MS));
}
