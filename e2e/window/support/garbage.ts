// Brings the window's engine to a garbage collection: what only a collection shows (an object freed while
// still needed) shows in a test within seconds rather than some time later.
import type { DesktopApp } from './desktopApp';

const MARKER = '__lumaroCollectionMarker';
// Rounds of short-lived objects, each a script of its own: a weak reference is cleared only between scripts.
const ROUNDS = 60;
const OBJECTS_PER_ROUND = 2_000_000;

// Marks the page's heap as it is now: everything unreachable from here on is gone once the marker is.
export async function markHeap(app: DesktopApp): Promise<void> {
  await app.run(`window[${JSON.stringify(MARKER)}] = new WeakRef({});`);
}

// Makes garbage until the engine has collected the marker, and with it what was unreachable when it was set.
export async function collectSinceMark(app: DesktopApp): Promise<void> {
  for (let round = 0; round < ROUNDS; round += 1) {
    const collected = await app.run<boolean>(
      `let kept = 0;
       for (let i = 0; i < ${OBJECTS_PER_ROUND}; i += 1) kept += [{ i }].length;
       return kept > 0 && window[${JSON.stringify(MARKER)}].deref() === undefined;`,
    );
    if (collected) return;
  }
  throw new Error(`the engine did not collect the marker within ${ROUNDS} rounds of garbage`);
}
