import { describe, expect, it } from 'vitest';
import { collectionNameError, nameError } from './name-rules';

const TAKEN = 'A collection with this name already exists.';
const EMPTY = 'Collection requires a name.';
const TOO_LONG = 'Collection name cannot exceed 30 characters.';

describe('collectionNameError', () => {
  const existing = [{ name: 'Vellix' }, { name: 'Work' }];

  it.each([
    ['an exact duplicate', 'Work', TAKEN],
    ['the same name in other case', 'work', ''],
    ['a name with a trailing blank', 'Work ', ''],
    ['an empty name', '', EMPTY],
    ['30 characters', 'a'.repeat(30), ''],
    ['31 characters', 'a'.repeat(31), TOO_LONG],
    // Fifteen emoji are 30 UTF-16 code units, sixteen are 32.
    ['15 astral characters (30 code units)', '😀'.repeat(15), ''],
    ['16 astral characters (32 code units)', '😀'.repeat(16), TOO_LONG],
    ['a free name', 'Groceries', ''],
  ])('%s gives %j', (_case, name, error) => {
    expect(collectionNameError(name, existing)).toBe(error);
  });

  it('refuses an empty name even when no collection exists', () => {
    expect(collectionNameError('', [])).toBe(EMPTY);
  });

  it('reports a taken name before its length', () => {
    const long = 'b'.repeat(31);
    expect(collectionNameError(long, [{ name: long }])).toBe(TAKEN);
  });
});

describe('nameError', () => {
  it('uses the texts it is given', () => {
    const texts = { taken: 'taken', empty: 'empty', tooLong: 'long' };
    expect([
      nameError('a', ['a'], texts),
      nameError('', [], texts),
      nameError('c'.repeat(31), [], texts),
    ]).toEqual(['taken', 'empty', 'long']);
  });
});
