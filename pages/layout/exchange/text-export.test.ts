import { describe, expect, it } from 'vitest';
import { notesAsText } from './text-export';

describe('notesAsText', () => {
  it.each([
    ['one empty line between notes', ['one', 'two', 'three'], 'one\n\ntwo\n\nthree'],
    [
      'bold and line breaks removed',
      ['<b>bold</b> text<br>next', 'plain'],
      'bold textnext\n\nplain',
    ],
    ['entities kept literally', ['a&nbsp;b &amp; c'], 'a&nbsp;b &amp; c'],
    [
      'tags with attributes, any case',
      ['<DIV class="x">in</DIV><img src=x onerror=alert(1)>'],
      'in',
    ],
    ['a lone "<" stays', ['1 < 2'], '1 < 2'],
    ['no notes', [], ''],
  ])('%s', (_case, contents, text) => {
    expect(notesAsText(contents)).toBe(text);
  });
});
