// The page side of the command bridge, injected at the start of every document. The host
// replaces the @…@ markers before injecting it.
(function () {
  "use strict";
  const OWN_ORIGIN = "@OWN_ORIGIN@";
  const DISPATCH = "@DISPATCH@";
  const REGISTRY = "@REGISTRY@";
  const WINDOW_CREATED = "@WINDOW_CREATED@";
  if (window.location.origin !== OWN_ORIGIN) return;

  const post = Object.freeze(function (message) {
    window.__vellixChannel(message);
  });
  Object.defineProperty(window, "__vellixPost", { value: post, writable: false, configurable: false });

  // Callback ids come from the cryptographic random source, drawn 256 at a time.
  const randomIds = new Uint32Array(256);
  let usedIds = randomIds.length;
  function randomId() {
    if (usedIds === randomIds.length) {
      window.crypto.getRandomValues(randomIds);
      usedIds = 0;
    }
    return randomIds[usedIds++];
  }

  function transformCallback(callback, once) {
    const id = randomId();
    const name = "_" + id;
    Object.defineProperty(window, name, {
      value: function (result) {
        if (once) Reflect.deleteProperty(window, name);
        return callback && callback(result);
      },
      writable: false,
      configurable: true,
    });
    return id;
  }

  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      const callback = transformCallback(function (value) {
        resolve(value);
        Reflect.deleteProperty(window, "_" + error);
      }, true);
      const error = transformCallback(function (reason) {
        reject(reason);
        Reflect.deleteProperty(window, "_" + callback);
      }, true);
      const message = Object.assign({ cmd: cmd, callback: callback, error: error }, args || {});
      const send = function () {
        window.__vellixPost(message);
      };
      if (typeof window.__vellixPost === "function") {
        send();
      } else {
        const timer = setInterval(function () {
          if (typeof window.__vellixPost === "function") {
            clearInterval(timer);
            send();
          }
        }, 50);
      }
    });
  }

  Object.defineProperty(window, "__VELLIX__", {
    value: Object.freeze({ transformCallback: transformCallback, invoke: invoke }),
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

  function registry() {
    if (!window[REGISTRY]) {
      Object.defineProperty(window, REGISTRY, { value: Object.create(null), configurable: false });
    }
    return window[REGISTRY];
  }

  // Keep the window list current without a round trip to the host.
  registry()[WINDOW_CREATED] = [
    {
      id: 0,
      windowLabel: null,
      handler: function (record) {
        window.__VELLIX_METADATA__.__windows.push({ label: record.payload.label });
      },
    },
  ];

  Object.defineProperty(window, DISPATCH, {
    value: function (record) {
      const listeners = registry()[record.event];
      if (!listeners) return;
      for (let i = listeners.length - 1; i >= 0; i--) {
        const listener = listeners[i];
        if (listener.windowLabel == null || listener.windowLabel === record.windowLabel) {
          record.id = listener.id;
          listener.handler(record);
        }
      }
    },
    writable: false,
    configurable: false,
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
