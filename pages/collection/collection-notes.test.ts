import { beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from '../shared/data/notes-db';
import type { PositionedNoteRow } from '../shared/data/rows';
import { useSqliteNotesDb } from '../shared/data/testing/sqlite-notes-db';
import { makeUnsavedEntry, UNSAVED_ID } from '../shared/note/note-entry';
import { SortOrder } from '../shared/state/enums';
import { CollectionNotes } from './collection-notes.svelte';
import { NoteSelection } from './note-selection.svelte';

vi.mock('../shared/data/notes-db', async () => {
  const { SqliteNotesDb } = await import('../shared/data/testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

/** Positional 1 of collection 1 holds notes 1, 2 and 3 at 0, 1 and 2, the second indented. */
const outlineRows = (): PositionedNoteRow[] =>
  [0, 1, 2].map((position) => ({
    id: position + 1,
    content: `n${position + 1}`,
    created_at: `2024-05-0${3 - position} 10:00:00`,
    updated_at: `2024-05-0${position + 1} 10:00:00`,
    collection_id: 1,
    positional_id: 1,
    note_id: position + 1,
    position,
    indents: position === 1 ? 1 : 0,
    isPositioned: 1,
  }));

let selection: NoteSelection;
let notes: CollectionNotes;

const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO notes (content, collection_id) VALUES ('n1', 1), ('n2', 1), ('n3', 1);
    INSERT INTO positionals (name, collection_id) VALUES ('Plan', 1);
    INSERT INTO positioned_notes VALUES (1, 1, 0, 0), (1, 2, 1, 1), (1, 3, 2, 0);
  `,
);

beforeEach(() => {
  selection = new NoteSelection();
  notes = new CollectionNotes(selection);
  notes.showRows(outlineRows(), true);
});

const ids = () => notes.entries.map((entry) => entry.id);
const blank = () => makeUnsavedEntry({ isPositioned: true, position: 0, indents: 0 });

describe('list edits', () => {
  it.each([
    ['one entry down two', { start: 0, end: 1, to: 2 }, [2, 3, 1]],
    ['the last entry to the top', { start: 2, end: 3, to: 0 }, [3, 1, 2]],
    ['two entries down one', { start: 0, end: 2, to: 1 }, [3, 1, 2]],
  ])('moveBlock moves %s', (_name, move, order) => {
    const before = notes.entries;
    notes.moveBlock(move);
    expect(ids()).toEqual(order);
    // A changed list is a new array, so the page sees the change.
    expect(notes.entries === before).toBe(false);
  });

  it('insert puts the entry at its index', () => {
    const entry = blank();
    notes.insert(1, entry);
    expect(ids()).toEqual([1, UNSAVED_ID, 2, 3]);
  });

  it('sort puts the held entries in a date order without reading them again', () => {
    const held = [...notes.entries];
    notes.sort(SortOrder.DateAddedAscending);
    expect(ids()).toEqual([3, 2, 1]);
    expect(notes.entries).toEqual([held[2], held[1], held[0]]);
    expect(notes.reads).toBe(1);
  });

  it('remove takes the entries out of the list and the selection', () => {
    const [first, second, third] = notes.entries;
    selection.toggle(first!);
    selection.toggle(third!);
    notes.remove([first!, second!]);
    expect([ids(), selection.entries]).toEqual([[3], [third]]);
    expect(first?.selected).toBe(false);
  });

  it('drop takes the entry out and unselects it; with keepLast the last one becomes a blank', () => {
    selection.toggle(notes.entries[2]!);
    notes.drop(2, true, false);
    notes.drop(0, true, false);
    expect([ids(), selection.size]).toEqual([[2], 0]);
    notes.drop(0, true, false);
    // The dropped entry was placed, so the blank one is too.
    expect(notes.entries).toEqual([
      expect.objectContaining({ id: UNSAVED_ID, isPositioned: true }),
    ]);
    notes.drop(0, false, false);
    expect(ids()).toEqual([]);
    notes.drop(0, false, false);
    expect(ids()).toEqual([]);
  });

  it.each([
    ['a blank offered entry goes', '', 0],
    ['one holding leftover markup only goes', '<br>', 0],
    ['one typed into stays', 'typed', 1],
  ])('dropOfferedEntry: %s', (_, content, left) => {
    const entry = blank();
    entry.content = content;
    notes.showOnly(entry);
    notes.dropOfferedEntry();
    expect(notes.entries).toHaveLength(left);
  });

  it('dropOfferedEntry leaves stored notes alone', () => {
    notes.showRows(outlineRows().slice(0, 1), true);
    notes.dropOfferedEntry();
    expect(ids()).toEqual([1]);
  });

  it('indexOf finds the entry where it is expected, else where it went, else -1', () => {
    expect([notes.indexOf(2, 1), notes.indexOf(2, 0), notes.indexOf(9, 0)]).toEqual([1, 1, -1]);
  });
});

describe('followPositions', () => {
  const stored = () =>
    db.rows('SELECT note_id, position, indents FROM positioned_notes ORDER BY position');

  it('gives the moved entries their index and stores those of stored notes, in one command', async () => {
    notes.moveBlock({ start: 0, end: 1, to: 2 });
    notes.insert(0, blank());
    notes.followPositions(1);
    expect(notes.entries.map((entry) => [entry.id, entry.position])).toEqual([
      [UNSAVED_ID, 0],
      [2, 1],
      [3, 2],
      [1, 3],
    ]);
    await vi.waitFor(() => expect(db.commands.execute).toBe(1));
    expect(stored()).toEqual([
      { note_id: 2, position: 1, indents: 1 },
      { note_id: 3, position: 2, indents: 0 },
      { note_id: 1, position: 3, indents: 0 },
    ]);
  });

  it('sends nothing when no stored note moved', async () => {
    notes.insert(3, blank());
    notes.followPositions(1);
    await Promise.resolve();
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 0 });
  });
});
