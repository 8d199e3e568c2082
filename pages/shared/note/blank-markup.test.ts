import { describe, expect, it } from 'vitest';
import { isBlankMarkup } from './blank-markup';

describe('isBlankMarkup', () => {
  it.each([
    ['', true],
    ['<br>', true],
    ['<div><br></div>', true],
    ['<b></b>', true],
    ['<b><br></b>', true],
    ['<span style="font-weight: bold;"></span><br>', true],
    ['&nbsp;', true],
    ['&nbsp; ', true],
    [' \n\t', true],
    ['<p>&nbsp;</p><div> </div>', true],
    ['a', false],
    ['<b>bold</b>', false],
    ['0', false],
    ['&nbsp;x', false],
    ['&lt;', false],
    ['<img src="x.png">', false],
    ['<div><br><svg></svg></div>', false],
  ])('%j is blank: %s', (markup, blank) => {
    expect(isBlankMarkup(markup)).toBe(blank);
  });
});
