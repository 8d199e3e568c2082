// Serialises a message and hands it to the host's native channel.
Object.defineProperty(window, "__vellixChannel", {
  value: function (message) {
    window.webkit.messageHandlers.vellix.postMessage(JSON.stringify(message));
  },
  writable: false,
  configurable: false,
});
