import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  installFakeHost,
  installedCallbacks,
  withoutIds,
  type FakeHost,
} from '../testing/fake-host';
import { callbackName } from './callbacks';
import { emit, listen, once } from './events';
import type { CommandMessage, EventRecord, JsonValue } from './wire';

let host: FakeHost;

beforeEach(() => {
  host = installFakeHost();
});

afterEach(() => {
  host.uninstall();
  for (const name of installedCallbacks()) Reflect.deleteProperty(window, name);
});

function handlerIdOf(message: CommandMessage): number {
  return (message.message as { handler: number }).handler;
}

/** Delivers an event to a page handler the way the host's dispatcher does. */
function deliver(handlerId: number, record: EventRecord): void {
  const handler = window[callbackName(handlerId)];
  if (!handler) throw new Error('the handler is not installed');
  handler(record);
}

async function listenAnswered(
  event: string,
  handler: (record: EventRecord<JsonValue>) => void,
  listenerId: number,
) {
  const subscribed = listen(event, handler);
  const message = host.last();
  host.succeed(message, listenerId);
  return { stop: await subscribed, handlerId: handlerIdOf(message) };
}

const record = (payload: JsonValue): EventRecord => ({
  event: 'store://change',
  windowLabel: null,
  payload,
  id: 7,
});

describe('listen', () => {
  it('registers a lasting handler with no window label', async () => {
    const handler = vi.fn();
    const { handlerId } = await listenAnswered('store://change', handler, 7);

    expect(withoutIds(host.sent[0] as Record<string, unknown>)).toEqual({
      cmd: 'core',
      __module: 'Event',
      message: { cmd: 'listen', event: 'store://change', windowLabel: null, handler: handlerId },
    });
    deliver(handlerId, record(1));
    deliver(handlerId, record(2));
    expect(handler.mock.calls.map(([r]) => (r as EventRecord).payload)).toEqual([1, 2]);
  });

  it('unlistens with the answered listener id and then removes the handler', async () => {
    const { stop, handlerId } = await listenAnswered('store://change', vi.fn(), 7);
    const stopped = stop();
    expect(withoutIds(host.lastOnWire())).toEqual({
      cmd: 'core',
      __module: 'Event',
      message: { cmd: 'unlisten', event: 'store://change', eventId: 7 },
    });
    expect(callbackName(handlerId) in window).toBe(true);
    host.succeed(host.last(), null);
    await stopped;
    expect(callbackName(handlerId) in window).toBe(false);
  });

  it('rejects and removes the handler when the host refuses the listener', async () => {
    const subscribed = listen('bad name!', vi.fn());
    const message = host.last();
    host.fail(
      message,
      'Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.',
    );
    await expect(subscribed).rejects.toMatch(/^Event name must include/);
    expect(callbackName(handlerIdOf(message)) in window).toBe(false);
  });
});

describe('once', () => {
  it('calls the handler for the first delivery only and unlistens', async () => {
    const handler = vi.fn();
    const subscribed = once('store://change', handler);
    const message = host.last();
    host.succeed(message, 3);
    await subscribed;

    deliver(handlerIdOf(message), record('first'));
    deliver(handlerIdOf(message), record('second'));

    expect(handler).toHaveBeenCalledOnce();
    expect(handler.mock.calls[0]?.[0]).toMatchObject({ payload: 'first' });
    expect(host.lastOnWire()).toMatchObject({ message: { cmd: 'unlisten', eventId: 3 } });
  });

  it('also ends the subscription when the event arrives before the listener id', async () => {
    const handler = vi.fn();
    const subscribed = once('store://change', handler);
    const message = host.last();
    deliver(handlerIdOf(message), record('early'));
    host.succeed(message, 4);
    await subscribed;

    expect(handler).toHaveBeenCalledOnce();
    expect(host.lastOnWire()).toMatchObject({ message: { cmd: 'unlisten', eventId: 4 } });
  });
});

describe('emit', () => {
  it('sends the event with its payload', () => {
    void emit('note://saved', { id: 3 });
    expect(withoutIds(host.lastOnWire())).toEqual({
      cmd: 'core',
      __module: 'Event',
      message: { cmd: 'emit', event: 'note://saved', payload: { id: 3 } },
    });
  });
});
