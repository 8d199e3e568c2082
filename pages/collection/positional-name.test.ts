import { describe, expect, it } from 'vitest';
import { positionalNameError } from './positional-name';

const TAKEN = 'A positional with this name already exists.';
const EMPTY = 'Positional requires a name.';
const TOO_LONG = 'Positional name cannot exceed 30 characters.';

// Positionals of two collections: names are unique across all of them.
const positionals = [
  { id: 1, name: 'Plan', collection_id: 1 },
  { id: 2, name: 'Route', collection_id: 2 },
];

describe('positionalNameError', () => {
  it.each([
    ['a name of this collection', 'Plan', undefined, TAKEN],
    ['a name of another collection', 'Route', undefined, TAKEN],
    ['its own name when renaming', 'Plan', 1, ''],
    ["another's name when renaming", 'Route', 1, TAKEN],
    ['another case', 'plan', undefined, ''],
    ['an empty name', '', undefined, EMPTY],
    ['an empty name when renaming', '', 1, EMPTY],
    ['30 characters', 'p'.repeat(30), undefined, ''],
    ['31 characters', 'p'.repeat(31), undefined, TOO_LONG],
  ])('%s gives %j', (_case, name, ownId, error) => {
    expect(positionalNameError(name, positionals, ownId)).toBe(error);
  });
});
