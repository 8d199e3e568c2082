import { describe, expect, it } from 'vitest';
import { entryIndex } from './list-edits';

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
