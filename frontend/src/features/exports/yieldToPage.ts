// Long exports give the page back between steps, so a click or a repaint never waits long.

export const STEP_BUDGET_MS = 40;

// Resolves on a later task; a message channel is not slowed down as nested timers are.
export function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

// `await pause()` yields when the budget since the last yield is spent, and stops on an abort.
export function pacer(signal?: AbortSignal, budgetMs = STEP_BUDGET_MS): () => Promise<void> {
  let since = performance.now();
  return async () => {
    signal?.throwIfAborted();
    if (performance.now() - since < budgetMs) return;
    await nextTask();
    signal?.throwIfAborted();
    since = performance.now();
  };
}
