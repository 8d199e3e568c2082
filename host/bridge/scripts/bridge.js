// The page side of the command bridge, injected at the start of every document: the one owner of
// the callback bookkeeping and of the event listeners. The pages reach it through `__VELLIX__`;
// the host answers through the answer function and the one-shot callbacks, and delivers events
// through the dispatch function. The host replaces the @…@ markers before injecting it.
(function () {
  "use strict";
  const OWN_ORIGIN = "@OWN_ORIGIN@";
  const DISPATCH = "@DISPATCH@";
  const WINDOW_CREATED = "@WINDOW_CREATED@";

  // The host answers every command, in every document, with the script `ANSWER([id, value]);`:
  // a global function called with JSON text, which the engine reads as data instead of compiling
  // it. The answer goes to the one-shot callback "_" + id, if it is still there.
  Object.defineProperty(window, "@ANSWER@", {
    value: function (answer) {
      const id = answer[0];
      const callback = window["_" + id];
      if (typeof callback === "function") callback(answer[1]);
      else console.warn("[Vellix] callback " + id + " was not found; the page was reloaded before its answer arrived");
    },
    writable: false,
    configurable: false,
  });
  if (window.location.origin !== OWN_ORIGIN) return;

  const post = Object.freeze(function (message) {
    window.__vellixChannel(message);
  });
  Object.defineProperty(window, "__vellixPost", { value: post, writable: false, configurable: false });

  // Callback ids come from the cryptographic random source, drawn 256 at a time: every command
  // needs two, and one call for many ids costs about what one call for a single id does.
  const randomIds = new Uint32Array(256);
  let usedIds = randomIds.length;
  function randomId() {
    if (usedIds === randomIds.length) {
      window.crypto.getRandomValues(randomIds);
      usedIds = 0;
    }
    return randomIds[usedIds++];
  }

  function removeCallback(id) {
    Reflect.deleteProperty(window, "_" + id);
  }

  // Installs `callback` as the window function "_" + a fresh id, which the host's answer script
  // calls, and returns the id. A one-shot callback removes itself before it runs, so a second
  // answer for the same id finds nothing.
  function transformCallback(callback, once) {
    const id = randomId();
    Object.defineProperty(window, "_" + id, {
      value: function (result) {
        if (once) removeCallback(id);
        return callback && callback(result);
      },
      writable: false,
      configurable: true,
    });
    return id;
  }

  // Sends one command and settles with its one answer. A message that cannot be posted (the
  // arguments do not serialise) rejects at once and leaves no callbacks behind.
  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      const callback = transformCallback(function (value) {
        removeCallback(error);
        resolve(value);
      }, true);
      const error = transformCallback(function (reason) {
        removeCallback(callback);
        reject(reason);
      }, true);
      try {
        post(Object.assign({ cmd: cmd, callback: callback, error: error }, args || {}));
      } catch (failure) {
        removeCallback(callback);
        removeCallback(error);
        reject(failure);
      }
    });
  }

  function invokeEvent(message) {
    return invoke("core", { __module: "Event", message: message });
  }

  // Event listeners of this document, newest first: the last one registered hears an event
  // first. An entry is in place from the moment its listen command is sent, so an event the host
  // delivers before answering reaches it; its `id` is the host's answer.
  const listeners = Object.create(null);

  function removeListener(event, entry) {
    const list = listeners[event];
    const at = list ? list.indexOf(entry) : -1;
    if (at >= 0) list.splice(at, 1);
  }

  // Registers `handler` for `event` (delivered to every window, or only those sent to
  // `windowLabel`) and resolves the listener id the host gave it.
  function listen(event, windowLabel, handler) {
    const entry = { id: null, windowLabel: windowLabel == null ? null : windowLabel, handler: handler };
    (listeners[event] || (listeners[event] = [])).unshift(entry);
    const message = { cmd: "listen", event: event, windowLabel: entry.windowLabel, handler: randomId() };
    return invokeEvent(message).then(
      function (id) {
        entry.id = id;
        return id;
      },
      function (reason) {
        removeListener(event, entry);
        throw reason;
      },
    );
  }

  // Asks the host to forget the listener `eventId` of `event`; once it has answered, nothing
  // calls the handler any more.
  function unlisten(event, eventId) {
    return invokeEvent({ cmd: "unlisten", event: event, eventId: eventId }).then(function () {
      const list = listeners[event] || [];
      for (let i = list.length - 1; i >= 0; i--) if (list[i].id === eventId) list.splice(i, 1);
    });
  }

  Object.defineProperty(window, "__VELLIX__", {
    value: Object.freeze({
      transformCallback: transformCallback,
      invoke: invoke,
      listen: listen,
      unlisten: unlisten,
    }),
    writable: false,
    configurable: false,
  });

  // The host's one way into the page's listeners. The window list is kept current first, without
  // a round trip to the host, so that listeners of a new window already find it there.
  Object.defineProperty(window, DISPATCH, {
    value: function (event, windowLabel, payload) {
      if (event === WINDOW_CREATED) window.__VELLIX_METADATA__.__windows.push({ label: payload.label });
      const list = (listeners[event] || []).slice();
      for (const listener of list) {
        if (listener.windowLabel == null || listener.windowLabel === windowLabel) {
          listener.handler({ event: event, windowLabel: windowLabel, payload: payload, id: listener.id });
        }
      }
    },
    writable: false,
    configurable: false,
  });

  // Drag regions: a primary press on an element that itself carries the marker moves the
  // window; a double press toggles maximise.
  document.addEventListener("mousedown", function (event) {
    const target = event.target;
    if (!(target instanceof Element) || !target.hasAttribute("data-vellix-drag-region")) return;
    if (event.buttons !== 1) return;
    event.preventDefault();
    const type = event.detail === 2 ? "__toggleMaximize" : "startDragging";
    invoke("core", { __module: "Window", message: { cmd: "manage", data: { cmd: { type: type } } } });
  });

  // Links that ask for a new browsing context go to the system's handler.
  document.addEventListener("click", function (event) {
    const target = event.target instanceof Element ? event.target.closest("a") : null;
    if (!target || target.target !== "_blank" || !target.href.startsWith("http")) return;
    event.preventDefault();
    invoke("core", { __module: "Shell", message: { cmd: "open", path: target.href } });
  });

  const notice = function () {
    invoke("__initialized", { url: window.location.href });
  };
  if (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vellix) {
    notice();
  } else {
    document.addEventListener("DOMContentLoaded", notice);
  }
})();
