// Runs before every test file. Waits on the page (waitFor, findBy…) get room for a loaded machine; they stay
// below the test time-out so a wait that never succeeds still reports what it waited for.
export {};

const DOM_WAIT_TIMEOUT_MS = 15_000;

if (typeof document !== 'undefined') {
  const { configure } = await import('@testing-library/react');
  configure({ asyncUtilTimeout: DOM_WAIT_TIMEOUT_MS });
  // jsdom has no CSS.escape, which the dialogs of React Aria call when they open.
  globalThis.CSS ??= {} as typeof CSS;
  // Nor ResizeObserver, which the tabs' indicator uses; nothing is ever resized there.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
  CSS.escape ??= (text: string) => text.replace(/["\\]/g, '\\$&');
}
