import { describe, expect, it } from 'vitest';
import { undoDirection } from '../shared/undo/undo-keys';
import { fileMenuOptions, shortcutAction } from './frame-actions';

const press = ({ key, ctrlKey }: { key: string; ctrlKey: boolean }) => ({
  key,
  ctrlKey,
  shiftKey: false,
  altKey: false,
});

describe('shortcutAction', () => {
  it.each([
    [{ key: 'F1', ctrlKey: false }, 'shortcuts'],
    [{ key: 'k', ctrlKey: true }, 'search'],
    [{ key: 'F1', ctrlKey: true }, null],
    [{ key: 'i', ctrlKey: true }, 'import'],
    [{ key: 'e', ctrlKey: true }, 'export'],
    [{ key: 'E', ctrlKey: true }, 'export'],
    [{ key: 'n', ctrlKey: true }, 'quickNote'],
    [{ key: 'N', ctrlKey: true }, 'quickNote'],
    [{ key: ',', ctrlKey: true }, 'settings'],
    [{ key: 'e', ctrlKey: false }, null],
    [{ key: ',', ctrlKey: false }, null],
    [{ key: 'b', ctrlKey: true }, null],
    [{ key: 'Control', ctrlKey: true }, null],
    [{ key: 'Enter', ctrlKey: true }, null],
  ])('%j gives %s', (event, action) => {
    expect(shortcutAction(press(event))).toBe(action);
  });
});

describe('fileMenuOptions', () => {
  it('shows each shortcut that the keyboard really answers', () => {
    for (const option of fileMenuOptions) {
      if (option.shortcut === null) continue;
      const ctrlKey = option.shortcut.startsWith('Ctrl+');
      const name = option.shortcut.replace('Ctrl+', '');
      const key = name.length === 1 ? name.toLowerCase() : name;
      const press = { key, ctrlKey, shiftKey: false, altKey: false, metaKey: false };
      const answered = undoDirection(press) ?? shortcutAction(press);
      expect(answered, option.name).toBe(option.action);
    }
  });
});
