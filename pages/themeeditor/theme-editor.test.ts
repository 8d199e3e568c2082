import { afterEach, describe, expect, it, vi } from 'vitest';
import type { JsonValue } from '../shared/bridge/wire';
import { builtInThemes, copyThemes, themeToEdit, type Theme } from '../shared/state';
import {
  installFakeSettingsHost,
  type FakeSettingsHost,
} from '../shared/state/testing/fake-settings-host';
import { pendingCallbacks } from '../shared/testing/fake-host';
import { THEME_WIDE } from './level-record';
import { ThemeEditor } from './theme-editor.svelte';
import { themeNameTexts } from './theme-name';

let settings: FakeSettingsHost;

/** The built-in themes and the user theme "Mine" (21), as stored. */
const storedList = (): Theme[] => [
  ...copyThemes(builtInThemes),
  { id: 21, system: false, name: 'Mine', maxIndents: 2, default: { marginLeft: 8 } },
];

/** An editor opened for theme `themeId` on a settings file holding `list`. */
async function opened(themeId: number | null, list: Theme[] | null = storedList()) {
  const stored: Record<string, JsonValue> = list
    ? { 'theme-list': list as unknown as JsonValue }
    : {};
  settings = installFakeSettingsHost(stored);
  themeToEdit.set(themeId);
  const editor = new ThemeEditor();
  await editor.load();
  return editor;
}

/** The theme list as the settings file holds it once every write has settled. */
async function storedThemes(): Promise<Theme[]> {
  await vi.waitFor(() => expect(settings.commands.at(-1)).toBe('save'));
  return settings.file()?.['theme-list'] as unknown as Theme[];
}

afterEach(() => {
  settings.uninstall();
  themeToEdit.set(null);
  for (const name of pendingCallbacks()) Reflect.deleteProperty(window, name);
});

describe('opening the editor', () => {
  it('edits the theme it was opened for, at the theme-wide level, previewing a copy', async () => {
    const editor = await opened(21);
    expect([editor.loaded, editor.theme?.name, editor.editedName, editor.level]).toEqual([
      true,
      'Mine',
      'Mine',
      THEME_WIDE,
    ]);
    expect(editor.previewTheme).toEqual(editor.theme);
    expect(editor.previewTheme).not.toBe(editor.theme);
  });

  it('edits the first theme when the one asked for is not in the list', async () => {
    const editor = await opened(99);
    expect(editor.theme?.name).toBe('Bulleted');
  });

  it('without a stored list edits the built-in themes and stores them', async () => {
    const editor = await opened(3, null);
    expect(editor.theme?.name).toBe('Bubbly');
    expect(await storedThemes()).toEqual(builtInThemes);
  });

  it('stays unloaded when the list cannot be read', async () => {
    settings = installFakeSettingsHost({});
    settings.failCommand('get', 'settings locked');
    const editor = new ThemeEditor();
    await editor.load();
    expect([editor.loaded, editor.theme]).toEqual([false, undefined]);
  });
});

describe('changes are stored with the whole list and shown in the preview', () => {
  it('a level chosen gets its record, holes before it stored as null', async () => {
    const editor = await opened(21);
    editor.chooseLevel(3);
    expect(editor.level).toBe(2);
    const [mine] = (await storedThemes()).slice(-1);
    expect(mine?.noteThemes).toEqual([null, null, {}]);
    editor.chooseLevel(0);
    expect(editor.level).toBe(THEME_WIDE);
  });

  it('max indents', async () => {
    const editor = await opened(21);
    editor.chooseMaxIndents(9);
    expect([editor.previewTheme?.maxIndents, (await storedThemes())[3]?.maxIndents]).toEqual([
      9, 9,
    ]);
  });

  it('a record changed in place by the level editor, once saved', async () => {
    const editor = await opened(21);
    editor.theme!.default!.fontColor = '#ff0000';
    expect(editor.previewTheme?.default?.fontColor).toBeUndefined();
    editor.save();
    expect(editor.previewTheme?.default?.fontColor).toBe('#ff0000');
    expect((await storedThemes())[3]?.default).toEqual({ marginLeft: 8, fontColor: '#ff0000' });
  });

  it('and a new editor opens them again as stored', async () => {
    const editor = await opened(21);
    editor.chooseMaxIndents(4);
    const saved = await storedThemes();
    const again = await opened(21, saved);
    expect(again.theme).toEqual({ ...saved[3], maxIndents: 4 });
  });
});

describe('renaming', () => {
  it.each([
    ['', themeNameTexts.empty],
    ['x'.repeat(100), themeNameTexts.tooLong],
  ])('the name %j is refused with its rule and nothing is stored', async (name, text) => {
    const editor = await opened(21);
    await storedThemes();
    const sent = settings.commands.length;
    editor.editedName = name;
    editor.rename();
    expect([editor.nameError, editor.theme?.name]).toEqual([text, 'Mine']);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(settings.commands.length).toBe(sent);
  });

  it('a good name is taken and stored; checkName shows the rule without renaming', async () => {
    const editor = await opened(21);
    editor.editedName = '';
    editor.checkName();
    expect([editor.nameError, editor.theme?.name]).toEqual([themeNameTexts.empty, 'Mine']);
    editor.editedName = 'Ours';
    editor.rename();
    expect(editor.nameError).toBe('');
    expect((await storedThemes())[3]?.name).toBe('Ours');
  });
});

describe('restoring a built-in theme', () => {
  it('puts back its built-in form and name, and leaves a level it has no record for', async () => {
    const list = storedList();
    list[2]!.name = 'Bubbles';
    list[2]!.noteThemes = [...list[2]!.noteThemes!, { fontSize: 30 }];
    const editor = await opened(3, list);
    const extra = list[2]!.noteThemes!.length - 1;
    editor.chooseLevel(extra + 1);
    editor.editedName = '';
    editor.checkName();
    editor.reset();
    expect([editor.theme?.name, editor.editedName, editor.nameError, editor.level]).toEqual([
      'Bubbly',
      'Bubbly',
      '',
      THEME_WIDE,
    ]);
    expect((await storedThemes())[2]).toEqual(builtInThemes[2]);
    expect(editor.previewTheme).toEqual(builtInThemes[2]);
  });

  it('keeps a level the built-in form has', async () => {
    const editor = await opened(1);
    editor.chooseLevel(2);
    editor.reset();
    expect(editor.level).toBe(1);
  });

  it('does nothing for a user theme', async () => {
    const editor = await opened(21);
    editor.reset();
    expect(editor.theme).toEqual(storedList()[3]);
  });
});

describe('creating themes', () => {
  it('Create opens and closes the creator; a theme made is empty, added and edited', async () => {
    const editor = await opened(1);
    editor.toggleCreate();
    expect([editor.creating, editor.copying]).toEqual([true, false]);
    editor.toggleCreate();
    expect(editor.creating).toBe(false);
    editor.toggleCreate();
    editor.create('Fresh');
    expect([editor.creating, editor.theme]).toEqual([
      false,
      { id: 22, system: false, name: 'Fresh', maxIndents: 6, default: {} },
    ]);
    expect((await storedThemes()).map((theme) => theme.name)).toEqual([
      'Bulleted',
      'Ordered List',
      'Bubbly',
      'Mine',
      'Fresh',
    ]);
  });

  it('Copy makes a user copy of the edited theme; Create while copying goes back to an empty one', async () => {
    const editor = await opened(3);
    editor.toggleCopy();
    expect([editor.creating, editor.copying]).toEqual([true, true]);
    editor.toggleCreate();
    expect([editor.creating, editor.copying]).toEqual([true, false]);
    editor.toggleCopy();
    editor.toggleCopy();
    expect([editor.creating, editor.copying]).toEqual([false, false]);
    editor.toggleCopy();
    editor.create('Bubbly too');
    expect(editor.theme).toEqual({
      ...builtInThemes[2],
      id: 22,
      name: 'Bubbly too',
      system: false,
    });
    expect([editor.creating, editor.copying]).toEqual([false, false]);
  });
});
