// The shell's script interface for the MiniBrowser side of the start-up benchmark, put into its copy of
// the index document before any module: the page then runs the desktop edition on both sides, the same
// code from the same start (the web edition would ask the sign-in service again and again before its
// form). Every command answers at once in the page, as a shell without cost would: empty credentials,
// no deep link, listeners accepted; anything else is not found, as the shell says.
(() => {
  const answers = {
    'app.version': () => '0.0.0',
    'credentials.get': () => null,
    'credentials.set': () => null,
    'credentials.delete': () => null,
    'deep_link.get_current': () => null,
    'event.listen': () => null,
    'event.unlisten': () => null,
  };
  const invoke = (command) => (command in answers ? Promise.resolve(answers[command]()) : Promise.reject(`Command ${command} not found`));
  const listen = (event) => invoke('event.listen', { event }).then(() => () => {});
  window.__LUMARO_DESKTOP__ = true;
  window.__LUMARO__ = Object.freeze({
    invoke,
    listen,
    app: { getVersion: () => invoke('app.version') },
    deepLink: { getCurrent: () => invoke('deep_link.get_current'), onOpenUrl: () => listen('deep-link://new-url') },
    opener: { openUrl: () => Promise.resolve() },
  });
})();
