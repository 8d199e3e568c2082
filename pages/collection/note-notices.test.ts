import { describe, expect, it } from 'vitest';
import {
  deletedNotesText,
  deletedNoteText,
  duplicatedText,
  removedFromPositionalText,
} from './note-notices';

describe('deletedNoteText', () => {
  it.each([
    [[], 'Note deleted'],
    [['Ideas'], 'Note deleted (also removed from “Ideas”)'],
    [['Ideas', 'Plan'], 'Note deleted (also removed from “Ideas” and “Plan”)'],
    [['A', 'B', 'C'], 'Note deleted (also removed from “A”, “B” and “C”)'],
    [['A', 'B', 'C', 'D'], 'Note deleted (also removed from “A”, “B”, “C” and “D”)'],
    [
      ['A', 'B', 'C', 'D', 'E'],
      'Note deleted (also removed from “A”, “B”, “C” and 2 other positionals)',
    ],
  ])('names %j', (others, text) => {
    expect(deletedNoteText(others)).toBe(text);
  });
});

describe('texts of a selection', () => {
  it.each([
    [deletedNotesText(1), 'Note deleted'],
    [deletedNotesText(3), '3 notes deleted'],
    [removedFromPositionalText(1, 'Plan'), 'Note removed from “Plan”'],
    [removedFromPositionalText(4, 'Plan'), '4 notes removed from “Plan”'],
    [duplicatedText(1, 'Ideas'), 'Note duplicated to “Ideas”'],
    [duplicatedText(2, 'Ideas'), '2 notes duplicated to “Ideas”'],
  ])('%s', (text, expected) => {
    expect(text).toBe(expected);
  });
});
