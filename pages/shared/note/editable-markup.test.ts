import { describe, expect, it } from 'vitest';
import { editableMarkup, giveBackEditableMarkup, takeEditableMarkup } from './editable-markup';

function box(inner: string): HTMLDivElement {
  const element = document.createElement('div');
  element.contentEditable = 'true';
  element.tabIndex = 0;
  element.innerHTML = inner;
  document.body.replaceChildren(element);
  return element;
}

describe('editableMarkup', () => {
  it.each([
    ['nothing', '', ''],
    ['the line break left when all text was deleted', '<br>', ''],
    ['text', 'note', 'note'],
    ['text ending in a line break', 'note<br>', 'note<br>'],
    ['a line break inside a block', '<div><br></div>', '<div><br></div>'],
    ['a space', ' ', ' '],
  ])('of %s', (_name, inner, markup) => {
    const element = box(inner);
    expect(editableMarkup(element)).toBe(markup);
    expect(element.innerHTML).toBe(markup);
  });
});

describe('taking markup out of a box and giving it back', () => {
  it('empties the box at once and hands over what it held', () => {
    const element = box('<b>first</b> note');
    expect(takeEditableMarkup(element)).toBe('<b>first</b> note');
    expect(element.innerHTML).toBe('');
  });

  it.each([
    ['an empty box', '', '<b>first</b> note'],
    ['a box emptied down to a line break', '<br>', '<b>first</b> note'],
    ['a box holding a typed blank', '&nbsp;', '<b>first</b> note&nbsp;'],
    ['a box holding text typed since', 'second', '<b>first</b> note<br>second'],
  ])('gives the markup back into %s', (_name, since, shown) => {
    const element = box(since);
    giveBackEditableMarkup(element, '<b>first</b> note');
    expect(element.innerHTML).toBe(shown);
  });

  it('leaves the caret in the text typed since', () => {
    const element = box('second');
    element.focus();
    const typed = element.firstChild!;
    window.getSelection()!.collapse(typed, 3);
    giveBackEditableMarkup(element, 'first');
    const range = window.getSelection()!.getRangeAt(0);
    expect([range.startContainer, range.startOffset]).toEqual([typed, 3]);
  });

  it('puts the caret after the text given back into an empty box that has the focus', () => {
    const element = box('');
    element.focus();
    giveBackEditableMarkup(element, 'first');
    const range = window.getSelection()!.getRangeAt(0);
    expect(range.collapsed).toBe(true);
    const before = document.createRange();
    before.selectNodeContents(element);
    before.setEnd(range.endContainer, range.endOffset);
    expect(before.toString()).toBe('first');
  });

  it('gives back markup as markup that runs nothing', () => {
    const element = box('');
    giveBackEditableMarkup(element, 'x<img src="y" onerror="alert(1)">');
    expect(element.querySelector('[onerror]')).toBeNull();
    expect(element.textContent).toBe('x');
  });
});
