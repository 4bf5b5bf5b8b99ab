#include "interface_scripts.hpp"

#include <string_view>
#include <utility>

#include "common/app_config.hpp"
#include "lib/startup/deep_link.hpp"

namespace lumaro {
namespace {

// A call travels as {cmd, args} or {cmd, bytes}; the native side answers the JSON text of
// {ok: true, value} or {ok: false, error}, and the error value reaches the caller as is. The
// page world hands each call to the bridge in the shell's script world as a DOM event on the
// window, which a frame of another origin cannot send to this window.
constexpr const char* core_script = R"JS((() => {
  'use strict';
  if (window.__LUMARO_INTERNALS__) return;
  const dispatchEvent = EventTarget.prototype.dispatchEvent;
  const BridgeEvent = CustomEvent;
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const waiting = new Map();
  let nextCall = 1;
  window.addEventListener('@REPLY_EVENT@', (event) => {
    let reply;
    try { reply = parse(event.detail); } catch { return; }
    const call = waiting.get(reply.id);
    if (!call) return;
    waiting.delete(reply.id);
    if (reply.ok) call.resolve(reply.value); else call.reject(new Error(reply.value));
  });
  const post = (message) => new Promise((resolve, reject) => {
    const id = nextCall++;
    waiting.set(id, { resolve, reject });
    try {
      dispatchEvent.call(window, new BridgeEvent('@CALL_EVENT@', { detail: stringify({ id, message }) }));
    } catch (error) {
      waiting.delete(id);
      reject(error);
    }
  });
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

// In the shell's script world of the top frame: takes the page world's calls and posts them to
// the shell's message handler, which exists in this world alone.
constexpr const char* bridge_script = R"JS((() => {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.@BRIDGE_HANDLER@;
  if (!channel) return;
  const answer = (id, ok, value) => {
    window.dispatchEvent(new CustomEvent('@REPLY_EVENT@', { detail: JSON.stringify({ id, ok, value }) }));
  };
  window.addEventListener('@CALL_EVENT@', (event) => {
    let call;
    try { call = JSON.parse(event.detail); } catch { return; }
    if (!call || typeof call.id !== 'number') return;
    channel.postMessage(call.message).then(
      (reply) => answer(call.id, true, reply),
      (error) => answer(call.id, false, String(error && error.message ? error.message : error)));
  });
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

constexpr std::string_view call_event = "lumaro-bridge:call";
constexpr std::string_view reply_event = "lumaro-bridge:reply";

// Puts the names in place of their markers, each as often as it stands there.
std::string with_names(std::string script) {
    const std::pair<std::string_view, std::string_view> names[] = {
        {"@NEW_LINK_EVENT@", new_link_event},
        {"@CALL_EVENT@", call_event},
        {"@REPLY_EVENT@", reply_event},
        {"@BRIDGE_HANDLER@", bridge_message_handler},
    };
    for (const auto& [marker, name] : names) {
        for (auto at = script.find(marker); at != std::string::npos; at = script.find(marker, at + name.size())) {
            script.replace(at, marker.size(), name);
        }
    }
    return script;
}

}  // namespace

InterfaceScripts make_interface_scripts(bool intercept_link_clicks) {
    return InterfaceScripts{
        with_names(core_script),
        with_names(deep_link_script),
        opener_script,
        intercept_link_clicks ? click_interception_script : "",
        with_names(bridge_script),
    };
}

}  // namespace lumaro
