import { afterEach, describe, expect, it, vi } from 'vitest';
import type { JsonValue } from '../bridge/wire';
import { useFakeHost } from '../testing/fake-host';
import {
  clearColorMode,
  getCollectionView,
  getColorMode,
  getDefaultCollection,
  getPageWidth,
  getThemeList,
  getUserThemes,
  setCollectionView,
  setColorMode,
  setPageWidth,
  setThemeList,
} from './settings';
import { installFakeSettingsHost, type FakeSettingsHost } from './testing/fake-settings-host';
import { builtInThemes, type Theme } from './themes';

useFakeHost();
let host: FakeSettingsHost;

function start(stored: Record<string, JsonValue> = {}): FakeSettingsHost {
  host = installFakeSettingsHost(stored);
  return host;
}

afterEach(() => {
  host.uninstall();
});

const view = { id: 4, name: 'Trip', editModeId: 2, viewCategoryId: 3, viewModeId: 9, themeId: 21 };
const userTheme = (id: number, name: string, system?: boolean): Theme =>
  ({ id, name, maxIndents: 6, ...(system === undefined ? {} : { system }) }) as Theme;

describe('reads', () => {
  it.each([
    ['getDefaultCollection', () => getDefaultCollection(), 'default-collection', 3],
    ['getColorMode stored false', () => getColorMode(), 'color-mode', false],
    ['getColorMode stored true', () => getColorMode(), 'color-mode', true],
    ['getPageWidth', () => getPageWidth(), 'page-width', 900],
    ['getCollectionView', () => getCollectionView(4), 'collection-views-4', view],
  ])('%s reads its key', async (_name, read, key, value) => {
    start({ [key]: value, 'collection-views-5': { ...view, id: 5 } });
    await expect(read()).resolves.toEqual(value);
    expect(host.commands).toEqual([`get ${key}`]);
  });

  it.each([
    ['getDefaultCollection', () => getDefaultCollection()],
    ['getColorMode', () => getColorMode()],
    ['getPageWidth', () => getPageWidth()],
    ['getCollectionView', () => getCollectionView(4)],
  ])('%s gives null for a missing key', async (_name, read) => {
    start({ 'collection-views-40': view });
    await expect(read()).resolves.toBeNull();
  });

  it('pass a failed read on', async () => {
    start().failCommand('get', 'Failed to deserialize store. expected value');
    await expect(getColorMode()).rejects.toBe('Failed to deserialize store. expected value');
  });
});

describe('writes waited for', () => {
  it.each([
    ['setColorMode', () => setColorMode(false), 'color-mode', false],
    ['setPageWidth', () => setPageWidth(960), 'page-width', 960],
  ])('%s sets, then saves, and completes after the save', async (_name, write, key, value) => {
    start({ 'page-width': 800 });
    await write();
    expect(host.commands).toEqual([`set ${key}`, 'save']);
    expect(host.file()).toMatchObject({ [key]: value });
  });

  it('pass a failed save on', async () => {
    start().failCommand('save', 'Permission denied (os error 13)');
    await expect(setColorMode(true)).rejects.toBe('Permission denied (os error 13)');
  });

  it('clearColorMode removes the key, then saves, so that nothing is stored for it', async () => {
    start({ 'color-mode': true, 'page-width': 800 });
    await clearColorMode();
    expect(host.commands).toEqual(['delete color-mode', 'save']);
    expect(host.file()).toEqual({ 'page-width': 800 });
    await expect(getColorMode()).resolves.toBeNull();
  });
});

describe('writes not waited for', () => {
  it.each([
    ['setCollectionView', () => setCollectionView(view), 'collection-views-4', view],
    [
      'setThemeList',
      () => setThemeList([userTheme(21, 'Mine', false)]),
      'theme-list',
      [userTheme(21, 'Mine', false)],
    ],
  ])('%s sets, then saves', async (_name, write, key, value) => {
    start();
    await write();
    expect(host.commands).toEqual([`set ${key}`, 'save']);
    expect(host.file()).toEqual({ [key]: value });
  });

  it.each([
    ['setCollectionView', () => setCollectionView(view)],
    ['setThemeList', () => setThemeList([])],
  ])('%s reports nothing when the write fails', async (_name, write) => {
    start().failCommand('set', 'emit failed');
    await expect(write()).resolves.toBeUndefined();
    expect(host.commands).toHaveLength(1);
  });
});

describe('getThemeList', () => {
  it('on a fresh store returns the built-in themes and stores them', async () => {
    start();
    const themes = await getThemeList();
    expect(themes.map((theme) => theme.name)).toEqual(['Bulleted', 'Ordered List', 'Bubbly']);
    expect(themes).toEqual(builtInThemes);
    await vi.waitFor(() => expect(host.file()).toEqual({ 'theme-list': builtInThemes }));
    expect(host.commands).toEqual(['get theme-list', 'set theme-list', 'save']);
  });

  it('returns a copy that edits cannot carry into the built-in definitions', async () => {
    start();
    const before = JSON.stringify(builtInThemes);
    const [bulleted] = await getThemeList();
    if (!bulleted?.default) throw new Error('no Bulleted theme');
    bulleted.name = 'Edited';
    bulleted.default.marginLeft = 5;
    expect(JSON.stringify(builtInThemes)).toBe(before);
    await vi.waitFor(() => expect(host.file()).toEqual({ 'theme-list': builtInThemes }));
  });

  it.each([
    ['an empty list', []],
    ['a user list without built-in themes', [userTheme(21, 'Mine', false)]],
  ])('returns %s as stored, writing nothing', async (_name, stored) => {
    start({ 'theme-list': stored as unknown as JsonValue });
    await expect(getThemeList()).resolves.toEqual(stored);
    expect(host.commands).toEqual(['get theme-list']);
  });

  it('still returns the built-in themes when storing them fails', async () => {
    start().failCommand('save', 'Read-only file system (os error 30)');
    await expect(getThemeList()).resolves.toEqual(builtInThemes);
    await vi.waitFor(() => expect(host.commands).toContain('save'));
  });
});

describe('getUserThemes', () => {
  it.each([
    ['a missing list', undefined, null],
    ['an empty list', [], null],
    ['only built-in themes', builtInThemes, null],
    [
      'a mixed list',
      [
        userTheme(22, 'Second', false),
        ...builtInThemes,
        userTheme(21, 'No flag'),
        userTheme(23, 'Flagged as text', 'true' as unknown as boolean),
      ],
      [
        userTheme(22, 'Second', false),
        userTheme(21, 'No flag'),
        userTheme(23, 'Flagged as text', 'true' as unknown as boolean),
      ],
    ],
  ])('with %s', async (_name, stored, expected) => {
    start(stored === undefined ? {} : { 'theme-list': stored as unknown as JsonValue });
    await expect(getUserThemes()).resolves.toEqual(expected);
    expect(host.commands).toEqual(['get theme-list']);
  });
});
