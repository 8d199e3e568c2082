import { describe, expect, it } from 'vitest';
import { isBlankMarkup } from './note-markup';

describe('isBlankMarkup', () => {
  it.each([
    ['', true],
    ['<br>', true],
    ['<div><br></div>', true],
    ['<b></b>', true],
    ['&nbsp; ', true],
    ['a', false],
    ['<b>bold</b>', false],
    ['0', false],
    ['<img src="x.png">', false],
  ])('%j is blank: %s', (markup, blank) => {
    expect(isBlankMarkup(markup)).toBe(blank);
  });
});
