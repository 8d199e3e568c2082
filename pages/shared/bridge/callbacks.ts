// Callback functions the host calls by name: window["_" + id](value).

export type CallbackName = `_${number}`;

export function callbackName(id: number): CallbackName {
  return `_${id}`;
}

/**
 * Installs `callback` as a window property named "_" + a random id and returns the id. A one-shot
 * callback removes its property before it runs, so a second answer for the same id finds nothing.
 */
export function transformCallback<T>(callback?: (value: T) => void, once = false): number {
  const id = window.crypto.getRandomValues(new Uint32Array(1))[0] ?? 0;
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
