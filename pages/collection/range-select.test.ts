import { describe, expect, it } from 'vitest';
import type { NoteEntry } from '../shared/note/note-entry';
import { NoteSelection } from './note-selection.svelte';
import { rangeSelection } from './range-select';

// Notes are named by their 1-based place in the list ("note 5" is index 4), as a user sees them.
const list = (): NoteEntry[] =>
  [1, 2, 3, 4, 5, 6].map((id) => ({
    id,
    content: `note ${id}`,
    created_at: '',
    updated_at: '',
    isPositioned: false,
    selected: false,
  }));

describe('rangeSelect', () => {
  it.each([
    { case: 'nothing selected: only the target', order: [], target: 3, selected: [3] },
    {
      case: '5 then 2, to 3: anchor 5, notes 3 to 5',
      order: [5, 2],
      target: 3,
      selected: [5, 3, 4],
    },
    { case: '2 then 5, to 3: anchor 2, notes 2 to 3', order: [2, 5], target: 3, selected: [2, 3] },
    { case: 'the only selected note, to itself', order: [4], target: 4, selected: [4] },
    { case: 'to a note above the only one', order: [4], target: 2, selected: [4, 2, 3] },
    {
      case: 'the nearest note below the target wins',
      order: [1, 3, 6],
      target: 4,
      selected: [3, 4],
    },
    {
      case: 'everything above: the first selected one anchors',
      order: [6, 5],
      target: 2,
      selected: [6, 2, 3, 4, 5],
    },
  ])('$case', ({ order, target, selected }) => {
    const notes = list();
    const selection = new NoteSelection();
    for (const place of order) selection.select(notes[place - 1] as NoteEntry);
    selection.rangeSelect(notes, notes[target - 1] as NoteEntry);
    expect(selection.entries.map((entry) => entry.id)).toEqual(selected);
    // Exactly the selected entries carry the highlight.
    expect(notes.filter((entry) => entry.selected).map((entry) => entry.id)).toEqual(
      [...selected].sort((a, b) => a - b),
    );
  });

  it('lets the other selected notes go before the range is added', () => {
    expect(rangeSelection([4, 1, 5], 2)).toEqual({ unselect: [1, 5], select: [2, 3, 4] });
  });

  it('ignores a target that is not in the list', () => {
    const notes = list();
    const selection = new NoteSelection();
    selection.select(notes[0] as NoteEntry);
    selection.rangeSelect(notes.slice(1), notes[0] as NoteEntry);
    expect(selection.entries.map((entry) => entry.id)).toEqual([1]);
  });
});
