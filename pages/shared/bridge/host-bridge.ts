// The pages' one way to the host: the functions the injected bridge script puts on the window as
// `__VELLIX__`, typed. The script owns the protocol (callback ids, answers, event listeners);
// nothing else in the pages touches it.
import {
  CORE_COMMAND,
  MODULE_KEY,
  type CoreMessages,
  type CoreModule,
  type EventRecord,
  type InvokeArgs,
  type JsonValue,
} from './wire';

/** What the injected bridge script offers the page. */
export interface InjectedBridge {
  /** Posts `{cmd, callback, error, ...args}` and settles with the one answer. */
  invoke(cmd: string, args?: InvokeArgs): Promise<unknown>;
  /** Registers `handler` for `event` and resolves the listener id the host gave it. */
  listen(
    event: string,
    windowLabel: string | null,
    handler: (record: EventRecord<unknown>) => void,
  ): Promise<number>;
  /** Ends the listener `eventId`; once resolved, its handler is not called again. */
  unlisten(event: string, eventId: number): Promise<void>;
}

/** Runs `call` on the injected script; a page without the script gets a rejection. */
function throughBridge<T>(call: (bridge: InjectedBridge) => Promise<unknown>): Promise<T> {
  const bridge = window.__VELLIX__;
  if (!bridge) return Promise.reject(new Error('the host bridge is not available'));
  try {
    return call(bridge) as Promise<T>;
  } catch (failure) {
    return Promise.reject(failure);
  }
}

/**
 * Sends one command to the host and settles with its one answer: resolved with the result,
 * rejected with the error value (as a rule a text).
 */
export function invoke<T>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  return throughBridge<T>((bridge) => bridge.invoke(cmd, args));
}

/** Calls a core module of the host: invoke("core", {"__module": module, "message": message}). */
export function invokeCore<T, M extends CoreModule = CoreModule>(
  module: M,
  message: CoreMessages[M],
): Promise<T> {
  return invoke<T>(CORE_COMMAND, { [MODULE_KEY]: module, message });
}

/** Registers `handler` for every delivery of `event` to this page; resolves the listener id. */
export function listenToHost<T = JsonValue>(
  event: string,
  handler: (record: EventRecord<T>) => void,
): Promise<number> {
  const untyped = handler as (record: EventRecord<unknown>) => void;
  return throughBridge<number>((bridge) => bridge.listen(event, null, untyped));
}

/** Asks the host to stop delivering `event` to the listener `eventId`. */
export function unlisten(event: string, eventId: number): Promise<void> {
  return throughBridge<void>((bridge) => bridge.unlisten(event, eventId));
}
