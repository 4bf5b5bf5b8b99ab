// Functions that run inside the cashier page, the same source in both engines (Playwright evaluates them,
// WebDriver runs their text). Each takes one plain object. A timing is kept in window.__cashierProbe and
// polled: WebDriver's own calls cannot wait on the page while the window works.

// Starts one timing: from the trigger (the search field's input event, or the press of the button whose
// text holds `label`: pointer down, or Enter or Space) until the product card named `card`, or a dialog
// headed `heading`, is in the page (shown) and a frame later (painted). The last product page request in
// between gives the fetch's start and end (`requests`: every request in between); times in ms from the trigger.
// When the answer is in the page its style and layout are forced at once, which splits the render after it
// into that work (`layout`), the wait for the engine's next frame (`frameWait`) and the frame itself (`frame`).
export function armProbe({ trigger, label, card, heading }) {
  const probe = { result: null, error: null };
  window.__cashierProbe = probe;
  performance.clearResourceTimings();
  const kinds = trigger === 'press' ? ['pointerdown', 'keydown'] : ['input'];
  let started = 0;
  const pressed = (event) => {
    if (trigger !== 'press') return true;
    if (event.type === 'keydown' && event.key !== 'Enter' && event.key !== ' ') return false;
    const button = event.target instanceof Element ? event.target.closest('button') : null;
    return Boolean(button && (button.textContent || '').includes(label));
  };
  let released = null;
  const begin = (event) => {
    if (!started && pressed(event)) started = performance.now();
  };
  // When the press ended (the page acts on the release): the driver's own share of the figure.
  const release = () => {
    if (started && released === null) released = performance.now() - started;
  };
  const text = (element) => (element.textContent || '').replace(/\u00a0/g, ' ').trim();
  const cardShown = () =>
    [...document.querySelectorAll('ul[aria-label="Daftar produk"]:not([hidden]) button')].some((button) => {
      const name = button.querySelector('span');
      return name !== null && text(name) === card;
    });
  const dialogShown = () =>
    [...document.querySelectorAll('[role="dialog"] h1, [role="dialog"] h2, [role="dialog"] [role="heading"]')].some(
      (element) => text(element) === heading,
    );
  const shown = card ? cardShown : dialogShown;
  // Capture on the window: before any listener of the page.
  const releases = trigger === 'press' ? ['pointerup', 'keyup'] : [];
  for (const kind of kinds) window.addEventListener(kind, begin, true);
  for (const kind of releases) window.addEventListener(kind, release, true);
  const observer = new MutationObserver(() => {
    if (!started || !shown()) return;
    const inPage = performance.now();
    void document.body.offsetHeight;
    const laidOut = performance.now();
    observer.disconnect();
    for (const kind of kinds) window.removeEventListener(kind, begin, true);
    for (const kind of releases) window.removeEventListener(kind, release, true);
    requestAnimationFrame(() => {
      const frameStart = performance.now();
      setTimeout(() => {
        const painted = performance.now();
        const requests = performance
          .getEntriesByType('resource')
          .filter((entry) => entry.startTime >= started)
          .map((entry) => ({ name: entry.name, start: entry.startTime - started, end: entry.responseEnd - started }));
        const last = requests.filter((request) => request.name.includes(card ? '/products/page' : '/transactions')).at(-1);
        probe.result = {
          shown: inPage - started,
          painted: painted - started,
          fetchStart: last ? last.start : null,
          fetchEnd: last ? last.end : null,
          released,
          requests,
          layout: laidOut - inPage,
          frameWait: frameStart - laidOut,
          frame: painted - frameStart,
        };
      }, 0);
    });
  });
  observer.observe(document.body, { childList: true, subtree: true, attributes: true, characterData: true });
}

export function readProbe() {
  return window.__cashierProbe ? window.__cashierProbe.result : null;
}

// The whole search text in one input event, as a paste gives it (typing key by key would start the
// debounce again on every key).
export function setSearch({ text }) {
  const field = document.querySelector('input[aria-label="Cari produk"], [aria-label="Cari produk"] input');
  if (!field) throw new Error('the search field is not shown');
  field.focus();
  field.select();
  if (text) document.execCommand('insertText', false, text);
  else document.execCommand('delete', false);
}
