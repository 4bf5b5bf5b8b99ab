#include "interface_scripts.hpp"

#include "common/app_config.hpp"
#include "lib/startup/deep_link.hpp"

namespace lumaro {
namespace {

// The internal bridge posts {cmd, args} or {cmd, bytes}; the native side answers the JSON text
// of {ok: true, value} or {ok: false, error}, and the error value reaches the caller as is.
constexpr const char* core_script = R"JS((() => {
  'use strict';
  if (window.__LUMARO_INTERNALS__) return;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.lumaro;
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const handlers = new Map();
  const bytesOf = (args) => {
    if (args instanceof ArrayBuffer) return Array.from(new Uint8Array(args));
    if (ArrayBuffer.isView(args)) return Array.from(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
    return null;
  };
  const invoke = (cmd, args) => {
    const bytes = bytesOf(args);
    const message = bytes ? { cmd: String(cmd), bytes } : { cmd: String(cmd), args: args === undefined ? {} : args };
    return post(message).then((reply) => {
      const answer = typeof reply === 'string' ? JSON.parse(reply) : reply;
      if (answer && answer.ok === false) throw answer.error;
      return answer ? answer.value : undefined;
    });
  };
  const listen = async (event, handler) => {
    const id = await invoke('event.listen', { event });
    if (!handlers.has(event)) handlers.set(event, new Map());
    handlers.get(event).set(id, handler);
    return () => {
      const forEvent = handlers.get(event);
      if (forEvent && forEvent.delete(id)) invoke('event.unlisten', { event, id }).catch(() => {});
    };
  };
  const dispatch = (event, payload) => {
    const forEvent = handlers.get(event);
    if (!forEvent) return;
    for (const handler of [...forEvent.values()]) {
      try { handler(payload); } catch (error) { setTimeout(() => { throw error; }); }
    }
  };
  const hidden = (value) => ({ value, writable: false, enumerable: false, configurable: false });
  Object.defineProperty(window, '__LUMARO_INTERNALS__', hidden(Object.freeze({ invoke, dispatch })));
  Object.defineProperty(window, '__LUMARO_DESKTOP__', hidden(true));
  Object.defineProperty(window, '__LUMARO__', hidden({
    invoke,
    listen,
    emit: (event, payload) => invoke('event.emit', { event, payload }),
    app: {
      getName: () => invoke('app.name'),
      getVersion: () => invoke('app.version'),
      getIdentifier: () => invoke('app.identifier'),
    },
    window: {
      title: () => invoke('window.title'),
      innerSize: () => invoke('window.inner_size'),
      isMaximized: () => invoke('window.is_maximized'),
      toggleMaximize: () => invoke('window.toggle_maximize'),
    },
  }));
})();)JS";

constexpr const char* deep_link_script = R"JS((() => {
  'use strict';
  const shell = window.__LUMARO__;
  if (!shell || shell.deepLink) return;
  shell.deepLink = Object.freeze({
    getCurrent: () => window.__LUMARO_INTERNALS__.invoke('deep_link.get_current'),
    onOpenUrl: (handler) => shell.listen('@NEW_LINK_EVENT@', (urls) => handler(urls)),
  });
})();)JS";

constexpr const char* opener_script = R"JS((() => {
  'use strict';
  const shell = window.__LUMARO__;
  if (!shell || shell.opener) return;
  shell.opener = Object.freeze({
    openUrl: (url) => window.__LUMARO_INTERNALS__.invoke('opener.open_url', { url: String(url) }).then(() => undefined),
  });
})();)JS";

// Links that would open a new window (target _blank, or Ctrl/Shift held) go to the user's
// browser instead; every other click is left to the web view.
constexpr const char* click_interception_script = R"JS((() => {
  'use strict';
  const internals = window.__LUMARO_INTERNALS__;
  if (!internals) return;
  const opened = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find((node) => node instanceof Node && String(node.nodeName).toUpperCase() === 'A');
    if (!anchor || !anchor.hasAttribute('href')) return;
    const target = typeof anchor.target === 'string' ? anchor.target : anchor.target && anchor.target.baseVal;
    if (!(target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    const href = typeof anchor.href === 'string' ? anchor.href : anchor.href && anchor.href.baseVal;
    let url;
    try { url = new URL(href, document.baseURI); } catch { return; }
    if (!opened.has(url.protocol)) return;
    event.preventDefault();
    internals.invoke('opener.open_url', { url: url.href }).catch(() => {});
  });
})();)JS";

std::string with_event_name(std::string script) {
    const std::string_view marker = "@NEW_LINK_EVENT@";
    script.replace(script.find(marker), marker.size(), new_link_event);
    return script;
}

}  // namespace

InterfaceScripts make_interface_scripts(bool intercept_link_clicks) {
    return InterfaceScripts{
        core_script,
        with_event_name(deep_link_script),
        opener_script,
        intercept_link_clicks ? click_interception_script : "",
    };
}

}  // namespace lumaro
