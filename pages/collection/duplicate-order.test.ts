import { describe, expect, it } from 'vitest';
import { makeUnsavedEntry, type NoteEntry } from '../shared/note/note-entry';
import { relativeDepths, shownDepth, storedInListOrder } from './duplicate-order';

describe('relativeDepths', () => {
  it.each([
    ['a branch from its root', [2, 3, 4, 3], [0, 1, 2, 1]],
    ['a top-level start', [0, 1, 0], [0, 1, 0]],
    ['notes above the first one land at the top level', [2, 3, 1, 0, 2], [0, 1, 0, 0, 0]],
    ['one note', [5], [0]],
    ['none', [], []],
  ])('%s: %j gives %j', (_case, depths, expected) => {
    expect(relativeDepths(depths)).toEqual(expected);
  });
});

const stored = (id: number, indents?: number): NoteEntry => ({
  id,
  content: `n${id}`,
  created_at: '2024-05-01 10:00:00',
  updated_at: '2024-05-01 10:00:00',
  isPositioned: indents !== undefined,
  ...(indents === undefined ? {} : { indents }),
});

describe('storedInListOrder', () => {
  it('follows the list, not the order of selection, leaving out unsaved entries and strangers', () => {
    const unsaved = makeUnsavedEntry({ isPositioned: true, position: 1, indents: 0 });
    const list = [stored(1), unsaved, stored(2), stored(3), stored(4)];
    const stranger = stored(3);
    const picked = [list[4]!, list[0]!, unsaved, stranger, list[2]!];
    expect(storedInListOrder(picked, list).map((entry) => entry.id)).toEqual([1, 2, 4]);
  });
});

describe('shownDepth', () => {
  it('is the depth in an outline and 0 in a date view', () => {
    expect([stored(1, 3), stored(2, 0), stored(3)].map(shownDepth)).toEqual([3, 0, 0]);
  });
});
