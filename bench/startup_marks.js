// Start-up marks for the start-up benchmark: put first into the head of the index document, on both
// sides alike. Each mark goes to the harness as wall-clock milliseconds (the page's time origin plus
// the mark), so the harness can count from the moment it started the process.
(() => {
  const target = 'http://127.0.0.1:__PORT__/mark';
  const send = (name, at, extra) =>
    fetch(target, {
      method: 'POST',
      mode: 'no-cors',
      body: JSON.stringify({ name, at: performance.timeOrigin + at, ...extra }),
    });
  // A frame callback runs before the frame is drawn; a task queued from it runs once it is.
  const afterPaint = (name) => requestAnimationFrame(() => setTimeout(() => send(name, performance.now())));

  // The sign-in form of either edition: its e-mail field.
  const signInShown = () => document.querySelector('input[type="email"]') !== null;
  const watch = new MutationObserver(() => {
    if (!signInShown()) return;
    watch.disconnect();
    send('signin-dom', performance.now());
    afterPaint('signin-painted');
  });
  watch.observe(document, { childList: true, subtree: true });

  addEventListener('load', () =>
    // After the handlers of the load event, so its end is known.
    setTimeout(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      send('document', navigation.responseEnd);
      send('dom-content-loaded', navigation.domContentLoadedEventStart);
      send('load', navigation.loadEventStart, { viewport: `${innerWidth}x${innerHeight}` });
    }),
  );
})();
