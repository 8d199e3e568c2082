import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFakeHost, withoutIds } from '../testing/fake-host';
import * as app from './app';
import * as dialog from './dialog';
import * as fs from './fs';
import * as process from './process';
import { currentWindow } from './window';

const host = useFakeHost();

beforeEach(() => {
  window.__VELLIX_METADATA__ = {
    __windows: [{ label: 'main' }],
    __currentWindow: { label: 'main' },
  };
});

afterEach(() => {
  delete window.__VELLIX_METADATA__;
  vi.restoreAllMocks();
});

const manage = (type: string) => ({
  cmd: 'core',
  __module: 'Window',
  message: { cmd: 'manage', data: { label: 'main', cmd: { type } } },
});

const importOptions = {
  title: 'Import',
  multiple: false,
  filters: [{ name: 'Vellix', extensions: ['vellix'] }],
};

describe('core host calls put on the wire', () => {
  it.each([
    ['minimise', () => currentWindow().minimize(), manage('minimize')],
    ['toggle maximise', () => currentWindow().toggleMaximize(), manage('toggleMaximize')],
    ['close', () => currentWindow().close(), manage('close')],
    [
      'open dialog',
      () => dialog.open(importOptions),
      { cmd: 'core', __module: 'Dialog', message: { cmd: 'openDialog', options: importOptions } },
    ],
    [
      'save dialog',
      () => dialog.save({ title: 'Export To', filters: [{ name: 'Text', extensions: ['txt'] }] }),
      {
        cmd: 'core',
        __module: 'Dialog',
        message: {
          cmd: 'saveDialog',
          options: { title: 'Export To', filters: [{ name: 'Text', extensions: ['txt'] }] },
        },
      },
    ],
    [
      'read a text file',
      () => fs.readTextFile('/home/u/a.vellix'),
      {
        cmd: 'core',
        __module: 'Fs',
        message: { cmd: 'readTextFile', path: '/home/u/a.vellix', options: {} },
      },
    ],
    [
      'write a text file as UTF-8 bytes',
      () => fs.writeTextFile('/home/u/a.txt', 'aé€\n'),
      {
        cmd: 'core',
        __module: 'Fs',
        message: {
          cmd: 'writeFile',
          path: '/home/u/a.txt',
          contents: [0x61, 0xc3, 0xa9, 0xe2, 0x82, 0xac, 0x0a],
          options: {},
        },
      },
    ],
    [
      'exit',
      () => process.exit(1),
      { cmd: 'core', __module: 'Process', message: { cmd: 'exit', exitCode: 1 } },
    ],
    [
      'application version',
      () => app.getVersion(),
      { cmd: 'core', __module: 'App', message: { cmd: 'getAppVersion' } },
    ],
  ])('%s', (_name, call, expected) => {
    void call();
    expect(withoutIds(host.last())).toEqual(expected);
  });
});

describe('answers of core host calls', () => {
  it('resolves the picked path, and null when the dialog was cancelled', async () => {
    const picked = dialog.open(importOptions);
    host.succeed(host.last(), '/home/u/a.vellix');
    await expect(picked).resolves.toBe('/home/u/a.vellix');

    const cancelled = dialog.save({ title: 'Export To' });
    host.succeed(host.last(), null);
    await expect(cancelled).resolves.toBeNull();
  });

  it('passes a refusal on as the rejection text', async () => {
    const read = fs.readTextFile('/etc/passwd');
    host.fail(host.last(), 'path not allowed on the configured scope: /etc/passwd');
    await expect(read).rejects.toBe('path not allowed on the configured scope: /etc/passwd');
  });
});

describe('currentWindow', () => {
  it('addresses the window named by the window metadata', () => {
    window.__VELLIX_METADATA__ = {
      __windows: [{ label: 'main' }, { label: 'other' }],
      __currentWindow: { label: 'other' },
    };
    void currentWindow().minimize();
    expect(host.last()).toMatchObject({
      message: { data: { label: 'other', cmd: { type: 'minimize' } } },
    });
  });

  it('falls back to "main" with a console warning when the metadata is missing', () => {
    delete window.__VELLIX_METADATA__;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(currentWindow().label).toBe('main');
    expect(warn).toHaveBeenCalledOnce();
  });
});
