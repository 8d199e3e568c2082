import { removeCallback, transformCallback } from './callbacks';
import {
  CORE_COMMAND,
  MODULE_KEY,
  type CommandMessage,
  type CoreMessages,
  type CoreModule,
  type InvokeArgs,
} from './wire';

/**
 * Sends one command to the host and settles with its one answer: resolved with the result,
 * rejected with the error value (as a rule a text).
 */
export function invoke<T>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const callback = transformCallback<T>((value) => {
      resolve(value);
      removeCallback(error);
    }, true);
    const error = transformCallback<unknown>((reason) => {
      reject(reason);
      removeCallback(callback);
    }, true);
    const message: CommandMessage = { cmd, callback, error, ...args };
    const post = window.__vellixPost;
    try {
      if (!post) throw new Error('the host bridge is not available');
      post(message);
    } catch (failure) {
      // Nothing will ever answer these ids; do not leave them on the window.
      removeCallback(callback);
      removeCallback(error);
      reject(failure);
    }
  });
}

/** Calls a core module of the host: invoke("core", {"__module": module, "message": message}). */
export function invokeCore<T, M extends CoreModule = CoreModule>(
  module: M,
  message: CoreMessages[M],
): Promise<T> {
  return invoke<T>(CORE_COMMAND, { [MODULE_KEY]: module, message });
}
