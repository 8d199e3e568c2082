// A stand-in for the host's side of the bridge in unit tests: records every posted command and
// answers it by calling the page's callbacks the way the host's answer script does.
import { callbackName } from '../bridge/callbacks';
import type { CommandMessage } from '../bridge/wire';

export interface FakeHost {
  readonly sent: CommandMessage[];
  /** The last posted command; fails the test when nothing was posted. */
  last(): CommandMessage;
  /** The last posted command as the host receives it: JSON text parsed back. */
  lastOnWire(): Record<string, unknown>;
  succeed(message: CommandMessage, value: unknown): void;
  fail(message: CommandMessage, reason: unknown): void;
  uninstall(): void;
}

export function installFakeHost(): FakeHost {
  const sent: CommandMessage[] = [];
  window.__vellixPost = (message) => {
    sent.push(message);
  };
  const call = (id: number, value: unknown) => {
    const callback = window[callbackName(id)];
    if (!callback) throw new Error(`no callback _${id} on the window`);
    callback(value);
  };
  const last = () => {
    const message = sent.at(-1);
    if (!message) throw new Error('nothing was posted');
    return message;
  };
  return {
    sent,
    last,
    lastOnWire: () => JSON.parse(JSON.stringify(last())) as Record<string, unknown>,
    succeed: (message, value) => call(message.callback, value),
    fail: (message, reason) => call(message.error, reason),
    uninstall: () => {
      delete window.__vellixPost;
    },
  };
}

/** Names of the callback properties currently on the window. */
export function installedCallbacks(): string[] {
  return Object.getOwnPropertyNames(window).filter((name) => /^_\d+$/.test(name));
}

/** The wire form of a message without its random callback ids, for comparing shapes. */
export function withoutIds(message: Record<string, unknown>): Record<string, unknown> {
  const { callback: _callback, error: _error, ...rest } = message;
  return rest;
}
