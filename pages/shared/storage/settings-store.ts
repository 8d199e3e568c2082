import { listen, type UnlistenFn } from '../bridge/events';
import { invoke } from '../bridge/host-bridge';
import type { JsonValue } from '../bridge/wire';

export const SETTINGS_PATH = '.settings.dat';

/** Any value that has a JSON form (records included); `undefined` has none. */
export type SettingValue = NonNullable<unknown> | null;

/** What the host sends with "store://change" after a value was set or removed (null). */
export interface StoreChange {
  path: string;
  key: string;
  value: JsonValue;
}

/**
 * A key-value store kept by the host in memory and, after `save`, in the file `path` of the
 * application folder. Writes reach the file only through `save`.
 */
export class SettingsStore {
  constructor(readonly path: string) {}

  set(key: string, value: SettingValue): Promise<void> {
    return this.#send<null>('set', { key, value }).then(() => undefined);
  }

  /** The stored value, or null when the key is absent. */
  get<T = JsonValue>(key: string): Promise<T | null> {
    return this.#send<T | null>('get', { key });
  }

  has(key: string): Promise<boolean> {
    return this.#send<boolean>('has', { key });
  }

  /** True when the key existed and was removed. */
  delete(key: string): Promise<boolean> {
    return this.#send<boolean>('delete', { key });
  }

  clear(): Promise<void> {
    return this.#send<null>('clear').then(() => undefined);
  }

  reset(): Promise<void> {
    return this.#send<null>('reset').then(() => undefined);
  }

  keys(): Promise<string[]> {
    return this.#send<string[]>('keys');
  }

  values<T = JsonValue>(): Promise<T[]> {
    return this.#send<T[]>('values');
  }

  entries<T = JsonValue>(): Promise<[string, T][]> {
    return this.#send<[string, T][]>('entries');
  }

  length(): Promise<number> {
    return this.#send<number>('length');
  }

  /** Merges the file's entries into the host's copy. */
  load(): Promise<void> {
    return this.#send<null>('load').then(() => undefined);
  }

  /** Writes the whole store to its file. */
  save(): Promise<void> {
    return this.#send<null>('save').then(() => undefined);
  }

  /** Calls back with the new value (null when removed) whenever `key` of this store changes. */
  onKeyChange<T = JsonValue>(
    key: string,
    callback: (value: T | null) => void,
  ): Promise<UnlistenFn> {
    return this.#onStoreChange((change) => {
      if (change.key === key) callback(change.value as T | null);
    });
  }

  /** Calls back with the key and new value whenever any key of this store changes. */
  onChange<T = JsonValue>(callback: (key: string, value: T | null) => void): Promise<UnlistenFn> {
    return this.#onStoreChange((change) => callback(change.key, change.value as T | null));
  }

  #onStoreChange(callback: (change: StoreChange) => void): Promise<UnlistenFn> {
    return listen<StoreChange>('store://change', ({ payload }) => {
      if (payload.path === this.path) callback(payload);
    });
  }

  #send<T>(command: string, args: Record<string, SettingValue> = {}): Promise<T> {
    return invoke<T>(`plugin:store|${command}`, { path: this.path, ...args });
  }
}

/** The program's one settings store. */
export const settingsStore = new SettingsStore(SETTINGS_PATH);
