import { describe, expect, it } from 'vitest';
import { editableMarkup } from './editable-markup';

describe('editableMarkup', () => {
  it.each([
    ['nothing', '', ''],
    ['the line break left when all text was deleted', '<br>', ''],
    ['text', 'note', 'note'],
    ['text ending in a line break', 'note<br>', 'note<br>'],
    ['a line break inside a block', '<div><br></div>', '<div><br></div>'],
    ['a space', ' ', ' '],
  ])('of %s', (_name, inner, markup) => {
    const element = document.createElement('div');
    element.innerHTML = inner;
    expect(editableMarkup(element)).toBe(markup);
    expect(element.innerHTML).toBe(markup);
  });
});
