import { describe, expect, it } from 'vitest';
import { droppedIndex } from './holder-drag';

describe('droppedIndex', () => {
  it.each([
    ['0', 3, 0],
    ['2', 3, 2],
    ['3', 3, null],
    ['-1', 3, null],
    ['1.0', 3, null],
    [' 1', 3, null],
    ['', 3, null],
    ['Pack the tent', 3, null],
  ])('%j in a list of %i gives %j', (text, count, index) => {
    expect(droppedIndex(text, count)).toBe(index);
  });
});
