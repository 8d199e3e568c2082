// The pages' typed module over a fake of the injected bridge script.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke, invokeCore, listenToHost, unlisten, type InjectedBridge } from './host-bridge';

let injected: { [K in keyof InjectedBridge]: ReturnType<typeof vi.fn> };

beforeEach(() => {
  injected = {
    invoke: vi.fn(() => Promise.resolve('answer')),
    listen: vi.fn(() => Promise.resolve(12)),
    unlisten: vi.fn(() => Promise.resolve()),
  };
  window.__VELLIX__ = injected as unknown as InjectedBridge;
});

afterEach(() => {
  delete window.__VELLIX__;
});

describe('through the injected script', () => {
  it('invoke hands the command and its arguments on and settles with its answer', async () => {
    await expect(invoke('plugin:sql|load', { db: 'sqlite:notes.db' })).resolves.toBe('answer');
    expect(injected.invoke).toHaveBeenCalledWith('plugin:sql|load', { db: 'sqlite:notes.db' });

    injected.invoke.mockReturnValueOnce(Promise.reject('database sqlite:x not loaded'));
    await expect(invoke('x')).rejects.toBe('database sqlite:x not loaded');
    expect(injected.invoke).toHaveBeenLastCalledWith('x', {});
  });

  it('invokeCore sends the core command with the module key and the message', async () => {
    await invokeCore('App', { cmd: 'getAppVersion' });
    expect(injected.invoke).toHaveBeenCalledWith('core', {
      __module: 'App',
      message: { cmd: 'getAppVersion' },
    });
  });

  it('listenToHost listens for every window and resolves the listener id', async () => {
    const handler = vi.fn();
    await expect(listenToHost('store://change', handler)).resolves.toBe(12);
    expect(injected.listen).toHaveBeenCalledWith('store://change', null, handler);
  });

  it('unlisten names the event and the listener id', async () => {
    await unlisten('store://change', 12);
    expect(injected.unlisten).toHaveBeenCalledWith('store://change', 12);
  });
});

describe('without the injected script', () => {
  it.each([
    ['invoke', () => invoke('x')],
    ['invokeCore', () => invokeCore('App', { cmd: 'getAppVersion' })],
    ['listenToHost', () => listenToHost('store://change', () => undefined)],
    ['unlisten', () => unlisten('store://change', 1)],
  ])('%s rejects', async (_name, call) => {
    delete window.__VELLIX__;
    await expect(call()).rejects.toThrow('the host bridge is not available');
  });

  it('a call the script throws on becomes a rejection', async () => {
    injected.invoke.mockImplementationOnce(() => {
      throw new TypeError('cyclic object value');
    });
    await expect(invoke('x')).rejects.toThrow('cyclic object value');
  });
});
