import { describe, expect, it } from 'vitest';
import type { NoteEntry } from '../shared/note/note-entry';
import { NoteSelection } from './note-selection.svelte';

const entries = (): NoteEntry[] =>
  [1, 2, 3].map((id) => ({
    id,
    content: `${id}`,
    created_at: '',
    updated_at: '',
    isPositioned: false,
    selected: false,
  }));

describe('NoteSelection', () => {
  it('keeps the order of selection and marks exactly the selected entries', () => {
    const [a, b, c] = entries() as [NoteEntry, NoteEntry, NoteEntry];
    const selection = new NoteSelection();
    selection.toggle(c);
    selection.toggle(a);
    selection.toggle(b);
    selection.toggle(a);
    expect(selection.entries).toEqual([c, b]);
    expect([a, b, c].map((entry) => entry.selected)).toEqual([false, true, true]);
  });

  it('deselectAll unmarks every entry; forgetAll only drops them', () => {
    const [a, b] = entries() as [NoteEntry, NoteEntry];
    const selection = new NoteSelection();
    selection.select(a);
    selection.select(b);
    selection.deselectAll();
    expect([selection.size, a.selected, b.selected]).toEqual([0, false, false]);

    selection.select(a);
    selection.forgetAll();
    expect(selection.size).toBe(0);
  });

  it('selectAll adds the unselected entries in list order; unselectEach lets exactly those go', () => {
    const [a, b, c] = entries() as [NoteEntry, NoteEntry, NoteEntry];
    const selection = new NoteSelection();
    selection.select(b);
    selection.selectAll([a, b, c]);
    expect(selection.entries).toEqual([b, a, c]);
    selection.unselectEach([c, b]);
    expect([selection.entries, [a, b, c].map((entry) => entry.selected)]).toEqual([
      [a],
      [true, false, false],
    ]);
    selection.toggle(c);
    expect(selection.entries).toEqual([a, c]);
  });
});
