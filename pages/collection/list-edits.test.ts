import { describe, expect, it } from 'vitest';
import { entryIndex, moveEntry } from './list-edits';

describe('moveEntry', () => {
  it.each([
    ['down one', 0, 1, true, ['b', 'a', 'c', 'd']],
    ['up one', 2, 1, true, ['a', 'c', 'b', 'd']],
    ['first to third', 0, 2, true, ['b', 'c', 'a', 'd']],
    ['last to first', 3, 0, true, ['d', 'a', 'b', 'c']],
    ['above the first', 0, -1, false, ['a', 'b', 'c', 'd']],
    ['below the last', 3, 4, false, ['a', 'b', 'c', 'd']],
    ['from outside', 5, 1, false, ['a', 'b', 'c', 'd']],
  ])('%s', (_name, from, to, moved, order) => {
    const list = ['a', 'b', 'c', 'd'];
    expect(moveEntry(list, from, to)).toBe(moved);
    expect(list).toEqual(order);
  });
});

describe('entryIndex', () => {
  const list = [{ id: 4 }, { id: 5 }, { id: 6 }];

  it.each([
    ['the entry at the index', 5, 1, 1],
    ['the entry elsewhere when the list changed', 6, 0, 2],
    ['none when it is gone', 9, 1, -1],
  ])('finds %s', (_name, id, index, found) => {
    expect(entryIndex(list, id, index)).toBe(found);
  });
});
