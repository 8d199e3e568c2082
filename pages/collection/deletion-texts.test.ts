import { describe, expect, it } from 'vitest';
import { positionalDeletionText } from './deletion-texts';

describe('positionalDeletionText', () => {
  it.each([
    [0, 'This deletes no notes: the positional is empty.'],
    [1, 'This deletes 1 note from the collection and every positional.'],
    [2, 'This deletes 2 notes from the collection and every positional.'],
    [3, 'This deletes 3 notes from the collection and every positional.'],
    [10000, 'This deletes 10,000 notes from the collection and every positional.'],
  ])('%i notes', (count, text) => {
    expect(positionalDeletionText(count)).toBe(text);
  });
});
