import { expect, test } from 'vitest';
import { outlineLines } from './outline-paste';

test.each([
  ['one line pastes as text', '- only', null],
  ['lines without markers or indentation paste as text', 'a\nb\n', null],
  [
    'markers of every kind, spaces nesting',
    '- a\n  * b\n    + c\n  1. d\n2) e',
    [
      ['a', 0],
      ['b', 1],
      ['c', 2],
      ['d', 1],
      ['e', 0],
    ],
  ],
  [
    'tabs nest, blank lines and CRLF are passed over',
    'a\r\n\tb\r\n\r\n\t\tc\r\nd',
    [
      ['a', 0],
      ['b', 1],
      ['c', 2],
      ['d', 0],
    ],
  ],
  [
    'a line never goes more than one level deeper; a shallower line finds its level',
    'a\n        b\n    c\n  d',
    [
      ['a', 0],
      ['b', 1],
      ['c', 1],
      ['d', 1],
    ],
  ],
  [
    'indented text after the first line: the first line is the top',
    '    a\n        b\nc',
    [
      ['a', 0],
      ['b', 1],
      ['c', 0],
    ],
  ],
  [
    'not markers: a word after a dash, a number without a stop; bare markers make no note',
    '-x\n 3 apples\n-\n- 1.5 kg',
    [
      ['-x', 0],
      ['3 apples', 1],
      ['1.5 kg', 0],
    ],
  ],
])('%s', (_name, text, expected) => {
  const lines = outlineLines(text);
  expect(lines && lines.map((line) => [line.text, line.depth])).toEqual(expected);
});
