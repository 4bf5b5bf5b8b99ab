// @vitest-environment jsdom
// Background work waits for the page: while one of its requests is on its way, for a moment after the user's
// input, and never longer than its cap.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type Foreground = typeof import('./foreground');
let foreground: Foreground;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'performance'] });
  vi.resetModules();
  foreground = await import('./foreground');
});
afterEach(() => {
  vi.useRealTimers();
});

// When the wait ends, in ms of fake time, after `busy` made the page busy (`release` ends it, if it can).
async function restsAfter(busy: () => (() => void) | void, release: number | null): Promise<number> {
  const started = performance.now();
  await foreground.pageAtRest(); // starts the watch of the user's input
  const end = busy();
  let rested: number | null = null;
  void foreground.pageAtRest().then(() => (rested = performance.now() - started));
  if (release !== null) {
    await vi.advanceTimersByTimeAsync(release);
    end?.();
  }
  for (let step = 0; rested === null && step < 200; step += 1) await vi.advanceTimersByTimeAsync(50);
  return rested ?? Number.POSITIVE_INFINITY;
}

describe('the page at rest', () => {
  const pending = (outcome: 'answer' | 'failure') => () => {
    let settle: () => void = () => {};
    const request = new Promise<void>((resolve, reject) => {
      settle = outcome === 'answer' ? resolve : () => reject(new Error('gagal'));
    });
    void foreground.trackForeground(request).catch(() => undefined);
    return settle;
  };

  // What made the page busy, when that ends (null: not by itself), and the earliest and latest end of the wait.
  type Case = [string, () => (() => void) | void, number | null, number, number];
  it.each<Case>([
    ['nothing is going on', () => {}, null, 0, 0],
    ['a request is answered after 700 ms', pending('answer'), 700, 700, 760],
    ['a request fails after 700 ms', pending('failure'), 700, 700, 760],
    ['a key was pressed', () => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' })), null, 400, 460],
    ['a request never ends', pending('answer'), null, 3_000, 3_060],
  ])('when %s', async (_, busy, release, earliest, latest) => {
    const rested = await restsAfter(busy, release);
    expect(rested).toBeGreaterThanOrEqual(earliest);
    expect(rested).toBeLessThanOrEqual(latest);
  });
});
