import { describe, expect, it } from 'vitest';
import { undoDirection } from '../shared/undo/undo-keys';
import { fileMenuOptions, shortcutAction } from './frame-actions';

describe('shortcutAction', () => {
  it.each([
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
    expect(shortcutAction(event)).toBe(action);
  });
});

describe('fileMenuOptions', () => {
  it('shows each shortcut that the keyboard really answers', () => {
    for (const option of fileMenuOptions) {
      if (option.shortcut === null) continue;
      const key = option.shortcut.replace('Ctrl+', '').toLowerCase();
      const press = { key, ctrlKey: true, shiftKey: false, altKey: false, metaKey: false };
      const answered = undoDirection(press) ?? shortcutAction(press);
      expect(answered, option.name).toBe(option.action);
    }
  });
});
