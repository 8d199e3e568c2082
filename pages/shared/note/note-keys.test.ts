import { describe, expect, it } from 'vitest';
import { noteKeyAction, noteKeys, suppressesDefault } from './note-keys';

const press = (
  key: string,
  modifiers: {
    ctrl?: boolean;
    shift?: boolean;
    alt?: boolean;
    code?: string;
    composing?: boolean;
  } = {},
) => ({
  key,
  code: modifiers.code ?? key,
  ctrlKey: modifiers.ctrl ?? false,
  shiftKey: modifiers.shift ?? false,
  altKey: modifiers.alt ?? false,
  isComposing: modifiers.composing ?? false,
  keyCode: 0,
});

describe('noteKeyAction', () => {
  it.each([
    ['Enter', press('Enter'), 'enter'],
    ['Ctrl+Enter', press('Enter', { ctrl: true }), 'passOn'],
    ['Shift+Enter', press('Enter', { shift: true }), 'passOn'],
    ['ArrowDown', press('ArrowDown'), 'focusDown'],
    ['Ctrl+ArrowDown', press('ArrowDown', { ctrl: true }), 'moveDown'],
    ['ArrowUp', press('ArrowUp'), 'focusUp'],
    ['Shift+ArrowUp', press('ArrowUp', { shift: true }), 'focusUp'],
    ['Ctrl+ArrowUp', press('ArrowUp', { ctrl: true }), 'moveUp'],
    ['Delete', press('Delete'), 'delete'],
    ['Shift+Delete', press('Delete', { shift: true }), 'removeFromPositional'],
    ['Ctrl+Shift+Delete', press('Delete', { ctrl: true, shift: true }), 'delete'],
    ['Tab', press('Tab'), 'indent'],
    ['Shift+Tab', press('Tab', { shift: true }), 'outdent'],
    [
      'Shift+Tab as WebKitGTK names it',
      press('Unidentified', { shift: true, code: 'Tab' }),
      'outdent',
    ],
    ['Ctrl+ArrowRight', press('ArrowRight', { ctrl: true }), 'indent'],
    ['Ctrl+ArrowLeft', press('ArrowLeft', { ctrl: true }), 'outdent'],
    ['Ctrl+a', press('a', { ctrl: true }), 'selectText'],
    ['Alt+Enter', press('Enter', { alt: true }), 'lineBreak'],
    ['Alt+Shift+ArrowUp', press('ArrowUp', { alt: true, shift: true }), 'branchUp'],
    ['Alt+Shift+ArrowDown', press('ArrowDown', { alt: true, shift: true }), 'branchDown'],
    ['Alt+Shift+ArrowRight', press('ArrowRight', { alt: true, shift: true }), 'branchIndent'],
    ['Alt+Shift+ArrowLeft', press('ArrowLeft', { alt: true, shift: true }), 'branchOutdent'],
    [
      'Ctrl+Alt+Shift+ArrowUp (not a branch key)',
      press('ArrowUp', { ctrl: true, alt: true, shift: true }),
      'moveUp',
    ],
    ['Alt+ArrowUp', press('ArrowUp', { alt: true }), 'focusUp'],
    ['Ctrl+.', press('.', { ctrl: true }), 'fold'],
    ['Escape', press('Escape'), 'leave'],
    ['Ctrl+Shift+A', press('A', { ctrl: true, shift: true }), 'selectText'],
  ])('%s', (_name, event, action) => {
    expect(noteKeyAction(event)).toBe(action);
  });

  it.each([
    ['ArrowLeft', press('ArrowLeft')],
    ['ArrowRight', press('ArrowRight')],
    ['Backspace', press('Backspace')],
    ['a', press('a')],
    ['Ctrl+b', press('b', { ctrl: true })],
    ['Shift+Escape', press('Escape', { shift: true })],
    ['Alt+ArrowLeft (the history key)', press('ArrowLeft', { alt: true })],
    ['.', press('.')],
    ['an unidentified key', press('Unidentified', { code: 'IntlRo' })],
    ['Enter while an input method composes', press('Enter', { composing: true })],
    ['ArrowDown while an input method composes', press('ArrowDown', { composing: true })],
    ['Delete while an input method composes', press('Delete', { composing: true })],
    ['Enter that ends a composition (key code 229)', { ...press('Enter'), keyCode: 229 }],
  ])('leaves %s to the text', (_name, event) => {
    expect(noteKeyAction(event)).toBeNull();
  });

  it('keeps the default of Ctrl+A, and of Escape, which the note decides on', () => {
    const actions = new Set(noteKeys.map((binding) => binding.action));
    expect([...actions].filter((action) => !suppressesDefault(action))).toEqual([
      'leave',
      'selectText',
    ]);
  });
});
