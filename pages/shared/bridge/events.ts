import { invokeCore, listenToHost, unlisten } from './host-bridge';
import type { EventRecord, JsonValue } from './wire';

export type EventHandler<T> = (event: EventRecord<T>) => void;
export type UnlistenFn = () => Promise<void>;

export { unlisten };

/**
 * Registers `handler` for every delivery of `event` to this page and resolves the function that
 * ends the subscription.
 */
export async function listen<T = JsonValue>(
  event: string,
  handler: EventHandler<T>,
): Promise<UnlistenFn> {
  const eventId = await listenToHost<T>(event, handler);
  return () => unlisten(event, eventId);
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

/** Sends `event` with `payload` to every window. */
export function emit(event: string, payload?: JsonValue): Promise<void> {
  return invokeCore<null>('Event', { cmd: 'emit', event, payload }).then(() => undefined);
}
