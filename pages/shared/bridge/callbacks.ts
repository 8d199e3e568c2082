// Callback functions the host calls by name: window["_" + id](value).

export type CallbackName = `_${number}`;

export function callbackName(id: number): CallbackName {
  return `_${id}`;
}

// Ids come from the cryptographic random source, drawn a batch at a time: every command needs
// two, and one call for many ids costs about what one call for a single id does.
const ID_BATCH = 256;
const randomIds = new Uint32Array(ID_BATCH);
let usedIds = ID_BATCH;

function randomId(): number {
  if (usedIds === ID_BATCH) {
    window.crypto.getRandomValues(randomIds);
    usedIds = 0;
  }
  return randomIds[usedIds++] ?? 0;
}

/**
 * Installs `callback` as a window property named "_" + a random id and returns the id. A one-shot
 * callback removes its property before it runs, so a second answer for the same id finds nothing.
 */
export function transformCallback<T>(callback?: (value: T) => void, once = false): number {
  const id = randomId();
  const name = callbackName(id);
  Object.defineProperty(window, name, {
    value: (value: T) => {
      if (once) removeCallback(id);
      return callback?.(value);
    },
    writable: false,
    configurable: true,
  });
  return id;
}

export function removeCallback(id: number): void {
  Reflect.deleteProperty(window, callbackName(id));
}
