import { removeCallback, transformCallback } from './callbacks';
import { invokeCore } from './invoke';
import type { EventRecord, JsonValue } from './wire';

export type EventHandler<T> = (event: EventRecord<T>) => void;
export type UnlistenFn = () => Promise<void>;

/** Asks the host to stop delivering `event` to the listener with id `eventId`. */
export function unlisten(event: string, eventId: number): Promise<void> {
  return invokeCore<null>('Event', { cmd: 'unlisten', event, eventId }).then(() => undefined);
}

/**
 * Registers `handler` for every delivery of `event` to this page and resolves the function that
 * ends the subscription.
 */
export async function listen<T = JsonValue>(
  event: string,
  handler: EventHandler<T>,
): Promise<UnlistenFn> {
  const handlerId = transformCallback(handler, false);
  let eventId: number;
  try {
    eventId = await invokeCore<number>('Event', {
      cmd: 'listen',
      event,
      windowLabel: null,
      handler: handlerId,
    });
  } catch (reason) {
    removeCallback(handlerId);
    throw reason;
  }
  return async () => {
    await unlisten(event, eventId);
    // The host has dropped the registry entry, so nothing calls the handler any more.
    removeCallback(handlerId);
  };
}

/** Like `listen`, but the handler runs for the first delivery only. */
export async function once<T = JsonValue>(
  event: string,
  handler: EventHandler<T>,
): Promise<UnlistenFn> {
  let fired = false;
  let stop: UnlistenFn | undefined;
  const end = () => void stop?.().catch(() => undefined);
  stop = await listen<T>(event, (record) => {
    if (fired) return;
    fired = true;
    end();
    handler(record);
  });
  // A delivery can run before the listener id has arrived; end the subscription now.
  if (fired) end();
  return stop;
}

/** Sends `event` with `payload` to every window and to the host's own listeners. */
export function emit(event: string, payload?: JsonValue): Promise<void> {
  return invokeCore<null>('Event', { cmd: 'emit', event, payload }).then(() => undefined);
}
