import { describe, expect, it, vi } from 'vitest';
import { useFakeHost, withoutIds } from '../testing/fake-host';
import { emit, listen, once } from './events';
import type { EventRecord, JsonValue } from './wire';

const host = useFakeHost();

async function listenAnswered(
  event: string,
  handler: (record: EventRecord<JsonValue>) => void,
  listenerId: number,
) {
  const subscribed = listen(event, handler);
  host.succeed(host.last(), listenerId);
  return await subscribed;
}

describe('listen', () => {
  it('registers a lasting handler with no window label', async () => {
    const handler = vi.fn();
    await listenAnswered('store://change', handler, 7);

    expect(withoutIds(host.sent[0] as object)).toEqual({
      cmd: 'core',
      __module: 'Event',
      message: {
        cmd: 'listen',
        event: 'store://change',
        windowLabel: null,
        handler: expect.any(Number),
      },
    });
    host.emit('store://change', 1);
    host.emit('store://change', 2);
    expect(handler.mock.calls.map(([r]) => (r as EventRecord).payload)).toEqual([1, 2]);
  });

  it('unlistens with the answered listener id and then removes the handler', async () => {
    const handler = vi.fn();
    const stop = await listenAnswered('list://stop', handler, 7);
    const stopped = stop();
    expect(withoutIds(host.last())).toEqual({
      cmd: 'core',
      __module: 'Event',
      message: { cmd: 'unlisten', event: 'list://stop', eventId: 7 },
    });
    host.emit('list://stop', 'before the answer');
    host.succeed(host.last(), null);
    await stopped;
    host.emit('list://stop', 'after the answer');
    expect(handler.mock.calls.map(([r]) => (r as EventRecord).payload)).toEqual([
      'before the answer',
    ]);
  });

  it('rejects and removes the handler when the host refuses the listener', async () => {
    const handler = vi.fn();
    const subscribed = listen('bad name!', handler);
    host.fail(
      host.last(),
      'Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.',
    );
    await expect(subscribed).rejects.toMatch(/^Event name must include/);
    host.emit('bad name!', 1);
    expect(handler).not.toHaveBeenCalled();
  });
});

describe('once', () => {
  it('calls the handler for the first delivery only and unlistens', async () => {
    const handler = vi.fn();
    const subscribed = once('once://late', handler);
    host.succeed(host.last(), 3);
    await subscribed;

    host.emit('once://late', 'first');
    host.emit('once://late', 'second');

    expect(handler).toHaveBeenCalledOnce();
    expect(handler.mock.calls[0]?.[0]).toMatchObject({ payload: 'first' });
    expect(host.last()).toMatchObject({ message: { cmd: 'unlisten', eventId: 3 } });
  });

  it('also ends the subscription when the event arrives before the listener id', async () => {
    const handler = vi.fn();
    const subscribed = once('once://early', handler);
    const message = host.last();
    host.emit('once://early', 'early');
    host.succeed(message, 4);
    await subscribed;

    expect(handler).toHaveBeenCalledOnce();
    expect(host.last()).toMatchObject({ message: { cmd: 'unlisten', eventId: 4 } });
  });
});

describe('emit', () => {
  it('sends the event with its payload', () => {
    void emit('note://saved', { id: 3 });
    expect(withoutIds(host.last())).toEqual({
      cmd: 'core',
      __module: 'Event',
      message: { cmd: 'emit', event: 'note://saved', payload: { id: 3 } },
    });
  });
});
