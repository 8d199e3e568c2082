// The host's injected bridge script, run in the test's window behind the fake host: callback
// bookkeeping, commands and their answers, event listeners, drag regions and links.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { pendingCallbacks, useFakeHost, WINDOW_CREATED, withoutIds } from '../testing/fake-host';
import type { EventRecord } from './wire';

const host = useFakeHost();
const bridge = () => {
  const injected = window.__VELLIX__;
  if (!injected) throw new Error('the bridge script did not run');
  return injected as typeof injected & {
    transformCallback<T>(callback?: (value: T) => void, once?: boolean): number;
  };
};
const callback = (id: number) =>
  (window as unknown as Record<string, ((value: unknown) => unknown) | undefined>)[`_${id}`];

afterEach(() => {
  delete window.__VELLIX_METADATA__;
});

describe('transformCallback', () => {
  it('installs a non-writable, configurable window function named "_" + id', () => {
    const id = bridge().transformCallback(() => undefined);
    expect(Number.isInteger(id) && id >= 0 && id < 2 ** 32).toBe(true);
    const descriptor = Object.getOwnPropertyDescriptor(window, `_${id}`);
    expect(descriptor?.writable).toBe(false);
    expect(descriptor?.configurable).toBe(true);
    expect(typeof descriptor?.value).toBe('function');
  });

  it('draws its ids from the cryptographic source, 256 at a time', () => {
    const { transformCallback } = bridge();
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
      for (const drawn of ids) expect(typeof callback(drawn)).toBe('function');
    } finally {
      spy.mockRestore();
    }
  });

  it('removes a one-shot callback before calling it, and keeps a lasting one', () => {
    const { transformCallback } = bridge();
    const seen: unknown[] = [];
    const oneShot = transformCallback<string>((value) => {
      seen.push([value, `_${oneShot}` in window]);
    }, true);
    const lasting = transformCallback<string>((value) => seen.push(value), false);

    callback(oneShot)?.('a');
    callback(lasting)?.('b');
    callback(lasting)?.('c');

    expect(seen).toEqual([['a', false], 'b', 'c']);
    expect(pendingCallbacks()).toEqual([`_${lasting}`]);
  });
});

describe('invoke', () => {
  it('posts the command with two distinct installed callback ids and the arguments', () => {
    void bridge().invoke('plugin:sql|load', { db: 'sqlite:notes.db' });
    const message = host.last();
    expect(message).toEqual({
      cmd: 'plugin:sql|load',
      callback: expect.any(Number),
      error: expect.any(Number),
      db: 'sqlite:notes.db',
    });
    expect(message.callback).not.toBe(message.error);
    expect(pendingCallbacks().sort()).toEqual([`_${message.callback}`, `_${message.error}`].sort());
  });

  it('resolves with the success value and removes both callbacks', async () => {
    const answer = bridge().invoke('x');
    host.succeed(host.last(), [1, 2]);
    await expect(answer).resolves.toEqual([1, 2]);
    expect(pendingCallbacks()).toEqual([]);
  });

  it('rejects with the error value and removes both callbacks', async () => {
    const answer = bridge().invoke('x');
    host.fail(host.last(), 'database sqlite:x not loaded');
    await expect(answer).rejects.toBe('database sqlite:x not loaded');
    expect(pendingCallbacks()).toEqual([]);
  });

  it('lets an argument override a message field of the same name', () => {
    void bridge().invoke('first', { cmd: 'second', callback: 7, extra: true });
    expect(host.last()).toMatchObject({ cmd: 'second', callback: 7, extra: true });
  });

  it('keeps concurrent commands apart: answers are matched by id, in any order', async () => {
    const first = bridge().invoke('a');
    const firstMessage = host.last();
    const second = bridge().invoke('b');
    host.succeed(host.last(), 'second');
    host.succeed(firstMessage, 'first');
    await expect(Promise.all([first, second])).resolves.toEqual(['first', 'second']);
  });

  it('rejects and leaves no callbacks behind when the message cannot be posted', async () => {
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    await expect(bridge().invoke('x', { value: cyclic })).rejects.toThrow(TypeError);
    expect(host.sent).toEqual([]);
    expect(pendingCallbacks()).toEqual([]);
  });
});

describe('the answer function', () => {
  const answerFunction = () =>
    (window as unknown as Record<string, ((answer: [number, unknown]) => void) | undefined>)
      .__vellixAnswer;

  it('is a fixed window function that pages cannot replace', () => {
    const descriptor = Object.getOwnPropertyDescriptor(window, '__vellixAnswer');
    expect(typeof descriptor?.value).toBe('function');
    expect(descriptor?.writable).toBe(false);
    expect(descriptor?.configurable).toBe(false);
  });

  it('runs the host script shape: the callback of the id gets the value', async () => {
    const answer = bridge().invoke('x');
    const { callback: id } = host.last();
    new Function(`__vellixAnswer([${id},{"rows":[{"id":1,"content":"it's"}]}]);`)();
    await expect(answer).resolves.toEqual({ rows: [{ id: 1, content: "it's" }] });
  });

  it('warns once and does nothing else when the callback is gone (the page was reloaded)', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    try {
      expect(() => answerFunction()?.([12345, 'late'])).not.toThrow();
      expect(warn).toHaveBeenCalledTimes(1);
      expect(warn.mock.calls[0]?.[0]).toContain('callback 12345 was not found');
    } finally {
      warn.mockRestore();
    }
  });
});

// What pages see of listening (the commands, unlisten, refusals) is tested with events.ts.
describe('event listeners', () => {
  /** Listens through the bridge script; the host answers `listenerId`. */
  async function listening(event: string, listenerId: number, windowLabel: string | null = null) {
    const heard: EventRecord<unknown>[] = [];
    const listened = bridge().listen(event, windowLabel, (record) => heard.push(record));
    const message = host.last();
    host.succeed(message, listenerId);
    await listened;
    return { heard, message };
  }

  it('delivers to the listener registered last first, each its own record with its id', async () => {
    const heard: [string, EventRecord<unknown>][] = [];
    for (const [tag, listenerId] of [
      ['first', 1],
      ['second', 2],
    ] as const) {
      const listened = bridge().listen('a:order', null, (record) => heard.push([tag, record]));
      host.succeed(host.last(), listenerId);
      await listened;
    }
    await listening('a:other', 9);

    host.emit('a:order', { n: 1 });

    expect(heard).toEqual([
      ['second', { event: 'a:order', windowLabel: null, payload: { n: 1 }, id: 2 }],
      ['first', { event: 'a:order', windowLabel: null, payload: { n: 1 }, id: 1 }],
    ]);
    expect(heard[0]?.[1]).not.toBe(heard[1]?.[1]);
  });

  it('reaches a listener before the host has answered its listen command', async () => {
    const heard: EventRecord<unknown>[] = [];
    const listened = bridge().listen('a:early', null, (record) => heard.push(record));
    host.emit('a:early', 'early');
    host.succeed(host.last(), 4);
    await expect(listened).resolves.toBe(4);
    expect(heard).toEqual([{ event: 'a:early', windowLabel: null, payload: 'early', id: null }]);
  });

  it('with a window label, hears only the events sent to that window', async () => {
    const { heard } = await listening('a:label', 5, 'main');
    host.emit('a:label', 'everyone');
    host.emit('a:label', 'mine', 'main');
    host.emit('a:label', 'theirs', 'other');
    expect(heard.map((record) => record.payload)).toEqual(['mine']);
  });

  it('keeps the listener when the host refuses the unlisten', async () => {
    const { heard } = await listening('a:kept', 6);
    const stopped = bridge().unlisten('a:kept', 6);
    host.fail(host.last(), 'no');
    await expect(stopped).rejects.toBe('no');
    host.emit('a:kept', 1);
    expect(heard).toHaveLength(1);
  });

  it('adds a created window to the window list before its listeners hear of it', async () => {
    window.__VELLIX_METADATA__ = {
      __windows: [{ label: 'main' }],
      __currentWindow: { label: 'main' },
    };
    const seen: string[][] = [];
    const listened = bridge().listen(WINDOW_CREATED, null, () =>
      seen.push((window.__VELLIX_METADATA__?.__windows ?? []).map((w) => w.label)),
    );
    host.succeed(host.last(), 8);
    await listened;
    host.emit(WINDOW_CREATED, { label: 'second' });
    expect(seen).toEqual([['main', 'second']]);
  });
});

describe('what the page asks of the host by itself', () => {
  const press = (target: Element, init: MouseEventInit) =>
    target.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, ...init }));

  it.each([
    ['a press on a drag region moves the window', { buttons: 1, detail: 1 }, 'startDragging'],
    ['a double press toggles maximise', { buttons: 1, detail: 2 }, '__toggleMaximize'],
  ])('%s', (_name, init, type) => {
    const region = document.createElement('div');
    region.setAttribute('data-vellix-drag-region', '');
    document.body.append(region);
    expect(press(region, init)).toBe(false);
    region.remove();
    expect(host.sent.map(withoutIds)).toEqual([
      { cmd: 'core', __module: 'Window', message: { cmd: 'manage', data: { cmd: { type } } } },
    ]);
  });

  it('leaves presses of other buttons and on unmarked elements alone', () => {
    const region = document.createElement('div');
    region.setAttribute('data-vellix-drag-region', '');
    const child = document.createElement('span');
    region.append(child);
    document.body.append(region);
    expect(press(region, { buttons: 2, detail: 1 })).toBe(true);
    expect(press(child, { buttons: 1, detail: 1 })).toBe(true);
    region.remove();
    expect(host.sent).toEqual([]);
  });

  it('opens a link to a new browsing context with the system handler', () => {
    const link = document.createElement('a');
    link.href = 'https://example.com/help';
    link.target = '_blank';
    const label = document.createElement('b');
    link.append(label);
    document.body.append(link);
    const clicked = label.dispatchEvent(
      new MouseEvent('click', { bubbles: true, cancelable: true }),
    );
    link.remove();
    expect(clicked).toBe(false);
    expect(host.sent.map(withoutIds)).toEqual([
      {
        cmd: 'core',
        __module: 'Shell',
        message: { cmd: 'open', path: 'https://example.com/help' },
      },
    ]);
  });
});
