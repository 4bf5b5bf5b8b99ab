// A signal that ends at the caller's abort or after a time, for the AI requests whose answers stream for
// minutes. Built on setTimeout rather than AbortSignal.timeout, so the fake clocks of the tests drive it.
export const TIMEOUT_ERROR_NAME = 'TimeoutError';

export interface Deadline {
  signal: AbortSignal;
  // True when the time ran out, as opposed to the caller's own abort.
  timedOut(): boolean;
  // Stops the timer and lets go of the caller's signal; call it once the answer has been read.
  clear(): void;
}

export function withTimeout(caller: AbortSignal | null | undefined, ms: number): Deadline {
  const own = new AbortController();
  let expired = false;
  const timer = setTimeout(() => {
    if (own.signal.aborted) return;
    expired = true;
    own.abort(new DOMException('The request timed out.', TIMEOUT_ERROR_NAME));
  }, ms);
  const passOn = () => {
    clearTimeout(timer);
    own.abort(caller?.reason);
  };
  if (caller?.aborted) passOn();
  else caller?.addEventListener('abort', passOn, { once: true });
  return {
    signal: own.signal,
    timedOut: () => expired,
    clear() {
      clearTimeout(timer);
      caller?.removeEventListener('abort', passOn);
    },
  };
}
