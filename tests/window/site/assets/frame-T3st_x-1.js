// A frame inside the page tries the page world's handler and reports what it got to its parent.
(async () => {
  const post = (message) => window.webkit.messageHandlers.lumaro.postMessage(message).then(JSON.parse);
  const answers = {
    shell: typeof window.__LUMARO__,
    bridge: typeof window.webkit.messageHandlers.lumaroBridge,
    command: await post({ cmd: 'echo_bytes', bytes: [1, 2] }),
    facility: await post({ cmd: 'opener.open_url', args: { url: 'https://lumaro.example/' } }),
  };
  parent.postMessage(answers, '*');
})();
