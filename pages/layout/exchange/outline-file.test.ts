import { expect, test } from 'vitest';
import { NOT_WELL_FORMED } from './opml-outline';
import {
  collectionNameFor,
  outlineFormatOf,
  positionalNameFor,
  readOutlineFile,
} from './outline-file';
import { NO_ITEMS } from './outline-items';

test.each([
  ['notes.md', 'markdown'],
  ['Notes.MARKDOWN', 'markdown'],
  ['plan.OPML', 'opml'],
  ['plan.vellix', null],
  ['.md', null],
  ['md', null],
])('outlineFormatOf(%s)', (name, format) => {
  expect(outlineFormatOf(name)).toBe(format);
});

test.each([
  ['the title', 'Week', 'file.opml', 'Week'],
  ['the file name without extension when there is no title', null, 'My plan.md', 'My plan'],
  ['a blank title counts as none', '  ', 'x.opml', 'x'],
  ['within the name limit', 'y'.repeat(40), 'x.opml', 'y'.repeat(30)],
])('positionalNameFor: %s', (_name, title, fileName, expected) => {
  expect(positionalNameFor({ items: [], title, orderedDepths: [] }, fileName)).toBe(expected);
});

test.each([
  ['the file name without extension', 'Week plan.md', 'Week plan'],
  ['cut to the name limit', `${'n'.repeat(40)}.opml`, 'n'.repeat(30)],
  ['cut by characters, not halves of one', `${'é'.repeat(29)}😀😀.md`, `${'é'.repeat(29)}😀`],
])('collectionNameFor: %s', (_name, fileName, expected) => {
  expect(collectionNameFor(fileName)).toBe(expected);
});

test.each([
  ['markdown', '---\n\n<!-- only a comment -->\n', NO_ITEMS],
  ['opml', '<opml><body/></opml>', NO_ITEMS],
  ['opml', '<opml>', NOT_WELL_FORMED],
] as const)(
  'readOutlineFile(%s) refuses a file without notes or not readable',
  async (format, text, error) => {
    await expect(readOutlineFile(format, text)).rejects.toThrow(error);
  },
);
