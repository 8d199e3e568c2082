import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, installedCallbacks, type FakeHost } from '../testing/fake-host';
import { transformCallback } from './callbacks';
import { invoke, invokeCore } from './invoke';

let host: FakeHost;

beforeEach(() => {
  host = installFakeHost();
});

afterEach(() => {
  host.uninstall();
  for (const name of installedCallbacks()) Reflect.deleteProperty(window, name);
});

describe('transformCallback', () => {
  it('installs a non-writable, configurable window function named "_" + id', () => {
    const id = transformCallback(() => undefined);
    expect(Number.isInteger(id) && id >= 0 && id < 2 ** 32).toBe(true);
    const descriptor = Object.getOwnPropertyDescriptor(window, `_${id}`);
    expect(descriptor?.writable).toBe(false);
    expect(descriptor?.configurable).toBe(true);
    expect(typeof descriptor?.value).toBe('function');
  });

  it('draws its ids from the cryptographic source, 256 at a time', () => {
    let next = 2 ** 32 - 300;
    const spy = vi.spyOn(window.crypto, 'getRandomValues').mockImplementation((array) => {
      const ids = array as Uint32Array;
      expect(ids).toBeInstanceOf(Uint32Array);
      expect(ids.length).toBe(256);
      for (let i = 0; i < ids.length; i++) ids[i] = next++;
      return array;
    });
    try {
      // Ids left from a batch drawn before come first.
      let id = transformCallback(() => undefined);
      while (spy.mock.calls.length === 0) id = transformCallback(() => undefined);
      const ids = [id];
      for (let i = 1; i < 256; i++) ids.push(transformCallback(() => undefined));
      expect(spy).toHaveBeenCalledTimes(1);
      expect(ids).toEqual(Array.from({ length: 256 }, (_, i) => 2 ** 32 - 300 + i));
      expect(transformCallback(() => undefined)).toBe(2 ** 32 - 300 + 256);
      expect(spy).toHaveBeenCalledTimes(2);
      for (const drawn of ids) expect(typeof window[`_${drawn}`]).toBe('function');
    } finally {
      spy.mockRestore();
    }
  });

  it('removes a one-shot callback before calling it, and keeps a lasting one', () => {
    const seen: unknown[] = [];
    const oneShot = transformCallback<string>((value) => {
      seen.push([value, `_${oneShot}` in window]);
    }, true);
    const lasting = transformCallback<string>((value) => seen.push(value), false);

    window[`_${oneShot}`]?.('a');
    window[`_${lasting}`]?.('b');
    window[`_${lasting}`]?.('c');

    expect(seen).toEqual([['a', false], 'b', 'c']);
    expect(installedCallbacks()).toEqual([`_${lasting}`]);
  });
});

describe('invoke', () => {
  it('posts the command with two distinct installed callback ids and the arguments', () => {
    void invoke('plugin:sql|load', { db: 'sqlite:notes.db' });
    const message = host.last();
    expect(message).toEqual({
      cmd: 'plugin:sql|load',
      callback: expect.any(Number),
      error: expect.any(Number),
      db: 'sqlite:notes.db',
    });
    expect(message.callback).not.toBe(message.error);
    expect(installedCallbacks().sort()).toEqual(
      [`_${message.callback}`, `_${message.error}`].sort(),
    );
  });

  it('resolves with the success value and removes both callbacks', async () => {
    const answer = invoke<number[]>('x');
    host.succeed(host.last(), [1, 2]);
    await expect(answer).resolves.toEqual([1, 2]);
    expect(installedCallbacks()).toEqual([]);
  });

  it('rejects with the error value and removes both callbacks', async () => {
    const answer = invoke('x');
    host.fail(host.last(), 'database sqlite:x not loaded');
    await expect(answer).rejects.toBe('database sqlite:x not loaded');
    expect(installedCallbacks()).toEqual([]);
  });

  it('lets an argument override a message field of the same name', () => {
    void invoke('first', { cmd: 'second', callback: 7, extra: true });
    expect(host.last()).toMatchObject({ cmd: 'second', callback: 7, extra: true });
  });

  it('keeps concurrent commands apart: answers are matched by id, in any order', async () => {
    const first = invoke('a');
    const firstMessage = host.last();
    const second = invoke('b');
    host.succeed(host.last(), 'second');
    host.succeed(firstMessage, 'first');
    await expect(Promise.all([first, second])).resolves.toEqual(['first', 'second']);
  });

  it('rejects and leaves no callbacks behind when the host bridge is missing', async () => {
    host.uninstall();
    await expect(invoke('x')).rejects.toThrow('the host bridge is not available');
    expect(installedCallbacks()).toEqual([]);
  });

  it('rejects and leaves no callbacks behind when posting throws', async () => {
    window.__vellixPost = vi.fn(() => {
      throw new TypeError('cyclic object value');
    });
    await expect(invoke('x')).rejects.toThrow('cyclic object value');
    expect(installedCallbacks()).toEqual([]);
  });
});

describe('invokeCore', () => {
  it('sends the core command with the module key and the message', () => {
    void invokeCore('App', { cmd: 'getAppVersion' });
    expect(host.lastOnWire()).toEqual({
      cmd: 'core',
      callback: expect.any(Number),
      error: expect.any(Number),
      __module: 'App',
      message: { cmd: 'getAppVersion' },
    });
  });
});
