// The host's side of the bridge for the pages' unit tests. The page side is the real one: the
// host's injected scripts run in the test's window, their native channel records what they post,
// and the fake answers and delivers events the way the host's scripts do (the answer function,
// the dispatch function).
import { afterEach, beforeEach } from 'vitest';
import bridgeScript from '../../../host/bridge/scripts/bridge.js?raw';
import channelScript from '../../../host/bridge/scripts/channel.js?raw';
import type { CommandMessage, JsonValue } from '../bridge/wire';

/** The name the host would draw at random for the dispatch function. */
const DISPATCH = '__vellixDispatch_test';
/** The host's answer function (`kAnswerFunction`). */
const ANSWER = '__vellixAnswer';
const WINDOW_CREATED = 'vellix://window-created';

export interface FakeHost {
  /** Every command posted since the test began, as the host receives it: JSON text parsed. */
  readonly sent: CommandMessage[];
  /** The last posted command; fails the test when nothing was posted. */
  last(): CommandMessage;
  succeed(message: CommandMessage, value: unknown): void;
  fail(message: CommandMessage, reason: unknown): void;
  /** Delivers an event as the host's dispatch script does. */
  emit(event: string, payload: JsonValue, windowLabel?: string | null): void;
  /** Called with every command as it is posted, to answer it the way a test needs. */
  respond: ((message: CommandMessage) => void) | null;
}

type Callbacks = Record<`_${number}`, ((value: unknown) => unknown) | undefined>;
type Dispatch = (event: string, windowLabel: string | null, payload: JsonValue) => void;
type Answer = (answer: [number, unknown]) => void;

const sent: CommandMessage[] = [];

function last(): CommandMessage {
  const message = sent.at(-1);
  if (!message) throw new Error('nothing was posted');
  return message;
}

/** Answers callback `id` the way the host's answer script does. */
function call(id: number, value: unknown): void {
  if (!(window as unknown as Callbacks)[`_${id}`])
    throw new Error(`no callback _${id} on the window`);
  const answer = (window as unknown as Record<string, Answer | undefined>)[ANSWER];
  if (!answer) throw new Error('the bridge script did not define its answer function');
  answer([id, value]);
}

const host: FakeHost = {
  sent,
  last,
  succeed: (message, value) => call(message.callback, value),
  fail: (message, reason) => call(message.error, reason),
  emit: (event, payload, windowLabel = null) => {
    const dispatch = (window as unknown as Record<string, Dispatch | undefined>)[DISPATCH];
    if (!dispatch) throw new Error('the bridge script did not define its dispatch function');
    dispatch(event, windowLabel, payload);
  },
  respond: null,
};

let installed = false;

/** Runs the injected scripts in this test file's window once, as the host does at page start. */
function installInjectedScripts(): void {
  if (installed) return;
  installed = true;
  const nativeChannel = {
    postMessage: (text: string) => {
      const message = JSON.parse(text) as CommandMessage;
      sent.push(message);
      host.respond?.(message);
    },
  };
  Object.defineProperty(window, 'webkit', {
    value: { messageHandlers: { vellix: nativeChannel } },
  });
  const bridge = bridgeScript
    .replaceAll('@OWN_ORIGIN@', window.location.origin)
    .replaceAll('@ANSWER@', ANSWER)
    .replaceAll('@DISPATCH@', DISPATCH)
    .replaceAll('@WINDOW_CREATED@', WINDOW_CREATED);
  for (const script of [channelScript, bridge]) new Function(script)();
  forgetUnanswered();
}

/** Names of the answer callbacks on the window: those of commands not answered yet. */
export function pendingCallbacks(): string[] {
  return Object.getOwnPropertyNames(window).filter((name) => /^_\d+$/.test(name));
}

/** Starts afresh: nothing sent, no responder, no command waiting for an answer. */
function forgetUnanswered(): void {
  sent.length = 0;
  host.respond = null;
  for (const name of pendingCallbacks()) Reflect.deleteProperty(window, name);
}

/** The fake host of this test file, for helpers built on it; tests call `useFakeHost`. */
export function fakeHost(): FakeHost {
  installInjectedScripts();
  return host;
}

/**
 * The fake host of this test file, called at its top level: each test starts with nothing sent,
 * no responder and no command waiting for an answer.
 */
export function useFakeHost(): FakeHost {
  beforeEach(forgetUnanswered);
  afterEach(forgetUnanswered);
  return fakeHost();
}

/** The wire form of a message without its random callback ids, for comparing shapes. */
export function withoutIds(message: object): Record<string, unknown> {
  const { callback: _callback, error: _error, ...rest } = message as Record<string, unknown>;
  return rest;
}

export { WINDOW_CREATED };
