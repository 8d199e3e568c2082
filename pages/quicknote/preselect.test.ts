import { describe, expect, it } from 'vitest';
import { preselectCollection } from './preselect';

const collections = [
  { id: 2, name: 'Work' },
  { id: 1, name: 'Vellix' },
  { id: 7, name: 'Ideas' },
];

describe('preselectCollection', () => {
  it.each([
    ['nothing stored: the collection with id 1', null, 'Vellix'],
    ['an empty stored value: id 1', '', 'Vellix'],
    ['a stored id', 7, 'Ideas'],
    ['a stored id in text form matches no id: the first collection', '7', 'Work'],
    ['a stored id of a deleted collection: the first collection', 99, 'Work'],
  ])('%s', (_case, stored, expected) => {
    expect(preselectCollection(collections, stored)?.name).toBe(expected);
  });

  it('offers the first collection when collection 1 is gone and nothing is stored', () => {
    expect(preselectCollection([{ id: 3, name: 'Only' }], null)?.name).toBe('Only');
  });

  it('offers nothing without collections', () => {
    expect(preselectCollection([], 1)).toBeNull();
  });
});
