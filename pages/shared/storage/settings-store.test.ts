import { describe, expect, it, vi } from 'vitest';
import { useFakeHost, withoutIds } from '../testing/fake-host';
import { SettingsStore, settingsStore, type StoreChange } from './settings-store';

const host = useFakeHost();

describe('settingsStore commands on the wire', () => {
  const path = '.settings.dat';
  const view = { id: 3, name: 'Work', editModeId: 1, viewCategoryId: 1, viewModeId: 1, themeId: 1 };
  it.each([
    [
      'set',
      () => settingsStore.set('page-width', 900),
      { cmd: 'plugin:store|set', path, key: 'page-width', value: 900 },
    ],
    [
      'set a record',
      () => settingsStore.set('collection-views-3', view),
      { cmd: 'plugin:store|set', path, key: 'collection-views-3', value: view },
    ],
    [
      'get',
      () => settingsStore.get('color-mode'),
      { cmd: 'plugin:store|get', path, key: 'color-mode' },
    ],
    [
      'has',
      () => settingsStore.has('theme-list'),
      { cmd: 'plugin:store|has', path, key: 'theme-list' },
    ],
    [
      'delete',
      () => settingsStore.delete('page-width'),
      { cmd: 'plugin:store|delete', path, key: 'page-width' },
    ],
    ['clear', () => settingsStore.clear(), { cmd: 'plugin:store|clear', path }],
    ['reset', () => settingsStore.reset(), { cmd: 'plugin:store|reset', path }],
    ['keys', () => settingsStore.keys(), { cmd: 'plugin:store|keys', path }],
    ['values', () => settingsStore.values(), { cmd: 'plugin:store|values', path }],
    ['entries', () => settingsStore.entries(), { cmd: 'plugin:store|entries', path }],
    ['length', () => settingsStore.length(), { cmd: 'plugin:store|length', path }],
    ['load', () => settingsStore.load(), { cmd: 'plugin:store|load', path }],
    ['save', () => settingsStore.save(), { cmd: 'plugin:store|save', path }],
  ])('%s', (_name, call, expected) => {
    void call();
    expect(withoutIds(host.last())).toEqual(expected);
  });
});

describe('settingsStore answers', () => {
  it('get resolves the stored value, and null for an absent key', async () => {
    const stored = settingsStore.get<boolean>('color-mode');
    host.succeed(host.last(), false);
    await expect(stored).resolves.toBe(false);

    const absent = settingsStore.get('default-collection');
    host.succeed(host.last(), null);
    await expect(absent).resolves.toBeNull();
  });

  it('save passes the failure text on', async () => {
    const saved = settingsStore.save();
    host.fail(host.last(), 'Permission denied (os error 13)');
    await expect(saved).rejects.toBe('Permission denied (os error 13)');
  });
});

describe('change subscriptions', () => {
  function change(payload: StoreChange): void {
    host.emit('store://change', { ...payload });
  }

  async function subscribed<T>(subscribe: () => Promise<T>): Promise<void> {
    const pending = subscribe();
    expect(withoutIds(host.last())).toMatchObject({
      message: { cmd: 'listen', event: 'store://change', windowLabel: null },
    });
    host.succeed(host.last(), 1);
    await pending;
  }

  it('onKeyChange reports only its own store and key', async () => {
    const store = new SettingsStore('.settings.dat');
    const callback = vi.fn();
    await subscribed(() => store.onKeyChange('page-width', callback));

    change({ path: '.settings.dat', key: 'page-width', value: 900 });
    change({ path: '.settings.dat', key: 'color-mode', value: true });
    change({ path: 'other.dat', key: 'page-width', value: 1 });
    change({ path: '.settings.dat', key: 'page-width', value: null });

    expect(callback.mock.calls).toEqual([[900], [null]]);
  });

  it('onChange reports every key of its own store', async () => {
    const callback = vi.fn();
    await subscribed(() => settingsStore.onChange(callback));

    change({ path: '.settings.dat', key: 'page-width', value: 900 });
    change({ path: 'other.dat', key: 'page-width', value: 1 });
    change({ path: '.settings.dat', key: 'color-mode', value: false });

    expect(callback.mock.calls).toEqual([
      ['page-width', 900],
      ['color-mode', false],
    ]);
  });
});
