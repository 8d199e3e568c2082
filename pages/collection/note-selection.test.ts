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

  it('deselectAll unmarks every entry; each can be selected again', () => {
    const [a, b] = entries() as [NoteEntry, NoteEntry];
    const selection = new NoteSelection();
    selection.select(a);
    selection.select(b);
    selection.deselectAll();
    expect([selection.size, a.selected, b.selected]).toEqual([0, false, false]);

    selection.selectAll([b, a]);
    expect([selection.entries, a.selected, b.selected]).toEqual([[b, a], true, true]);
  });

  it('selecting an entry twice keeps it once; unselecting one not selected changes nothing', () => {
    const [a, b] = entries() as [NoteEntry, NoteEntry];
    const selection = new NoteSelection();
    selection.select(a);
    selection.select(a);
    selection.selectAll([a, a, b]);
    expect(selection.entries).toEqual([a, b]);
    const before = selection.entries;
    selection.unselect({ ...b, selected: false });
    expect(selection.entries).toBe(before);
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
