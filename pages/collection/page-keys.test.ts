import { describe, expect, it } from 'vitest';
import { pageKeyAction, pageKeySuppressesDefault } from './page-keys';

const press = (
  key: string,
  ctrlKey = false,
  target: EventTarget | null = document.body,
  defaultPrevented = false,
) => ({ key, ctrlKey, shiftKey: false, altKey: false, target, defaultPrevented });

/** The innermost element of `markup`, in the document. */
function field(markup: string): Element {
  const holder = document.createElement('div');
  holder.innerHTML = markup;
  document.body.replaceChildren(holder);
  let element = holder.firstElementChild!;
  while (element.firstElementChild) element = element.firstElementChild;
  return element;
}

describe('pageKeyAction', () => {
  it.each([
    ['Ctrl+A', press('a', true), 'selectAll'],
    ['Ctrl+A with Caps Lock', press('A', true), 'selectAll'],
    ['Ctrl+D', press('d', true), 'deselectAll'],
    ['Escape', press('Escape'), 'deselectAll'],
    ['Escape that closed a menu', press('Escape', false, document.body, true), null],
    ['a alone', press('a'), null],
    ['Ctrl+S', press('s', true), null],
    ['Ctrl+D in a text field', press('d', true, field('<input>')), 'deselectAll'],
  ])('%s', (_case, keyPress, action) => {
    expect(pageKeyAction(keyPress)).toBe(action);
  });

  it.each([
    ['a name field', '<input>', null],
    ['a text input', '<input type="text">', null],
    ['a number input', '<input type="number">', null],
    ['a text area', '<textarea></textarea>', null],
    ['the append box', '<div contenteditable="true"></div>', null],
    ['a box editable as plain text', '<div contenteditable="plaintext-only"></div>', null],
    ['bold text inside the append box', '<div contenteditable="true"><b>x</b></div>', null],
    ['a check box', '<input type="checkbox">', 'selectAll'],
    ['a button', '<button>Menu</button>', 'selectAll'],
    ['a note that is not editable', '<div contenteditable="false">x</div>', 'selectAll'],
    [
      'a part of an editable box that is not editable',
      '<div contenteditable="true"><span contenteditable="false"><b>x</b></span></div>',
      'selectAll',
    ],
  ])('Ctrl+A in %s', (_case, markup, action) => {
    expect(pageKeyAction(press('a', true, field(markup)))).toBe(action);
  });

  it('keeps the default of Escape only', () => {
    expect(['a', 'd', 'Escape'].map((key) => pageKeySuppressesDefault({ key }))).toEqual([
      true,
      true,
      false,
    ]);
  });
});
