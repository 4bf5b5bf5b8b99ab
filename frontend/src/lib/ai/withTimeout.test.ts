import { afterEach, describe, expect, it, vi } from 'vitest';
import { TIMEOUT_ERROR_NAME, withTimeout } from './withTimeout';

afterEach(() => vi.useRealTimers());

describe('withTimeout', () => {
  it('ends exactly when the time runs out, on the fake clock', () => {
    vi.useFakeTimers();
    const deadline = withTimeout(undefined, 15_000);
    vi.advanceTimersByTime(14_999);
    expect(deadline.signal.aborted).toBe(false);
    vi.advanceTimersByTime(1);
    expect(deadline.signal.aborted).toBe(true);
    expect((deadline.signal.reason as DOMException).name).toBe(TIMEOUT_ERROR_NAME);
    expect(deadline.timedOut()).toBe(true);
  });

  it.each([
    { name: 'aborts later', early: false },
    { name: 'was aborted already', early: true },
  ])("passes the caller's reason on when the caller $name, and is not a time-out", ({ early }) => {
    vi.useFakeTimers();
    const caller = new AbortController();
    const reason = new Error('Dihentikan');
    if (early) caller.abort(reason);
    const deadline = withTimeout(caller.signal, 60_000);
    if (!early) caller.abort(reason);
    expect(deadline.signal.reason).toBe(reason);
    vi.advanceTimersByTime(60_000);
    expect(deadline.timedOut()).toBe(false);
  });

  it('does nothing more once cleared', () => {
    vi.useFakeTimers();
    const caller = new AbortController();
    const deadline = withTimeout(caller.signal, 1_000);
    deadline.clear();
    caller.abort();
    vi.advanceTimersByTime(5_000);
    expect(deadline.signal.aborted).toBe(false);
  });
});
