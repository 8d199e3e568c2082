import { beforeEach, describe, expect, it, vi } from 'vitest';
import { SortOrder } from '../state/enums';
import { notesDb } from './notes-db';
import {
  copyNoteToCollection,
  deleteNote,
  getCollectionNotes,
  insertNote,
  updateNoteContent,
} from './notes';
import type { FakeNotesDb } from './testing/fake-notes-db';

vi.mock('./notes-db', async () => {
  const { FakeNotesDb } = await import('./testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;
beforeEach(() => db.reset());

const NOTES_OF = 'SELECT *, 0 as isPositioned FROM notes WHERE collection_id = $1 ORDER BY ';

describe('getCollectionNotes', () => {
  it.each([
    [SortOrder.DateAddedAscending, 'created_at'],
    [SortOrder.DateAddedDescending, 'created_at DESC'],
    [SortOrder.DateModifiedAscending, 'updated_at'],
    [SortOrder.DateModifiedDescending, 'updated_at DESC'],
  ])('orders sort %s by %s and binds the collection id', async (sort, clause) => {
    await getCollectionNotes(3, sort);
    expect(db.statements()).toEqual([[NOTES_OF + clause, [3]]]);
  });

  it.each([4, -1, 1.5, '0; DROP TABLE notes', 'created_at', undefined, '__proto__'])(
    'refuses the sort order %s without sending anything',
    async (sort) => {
      await expect(getCollectionNotes(3, sort as SortOrder)).rejects.toThrow(
        `Unknown sort order: ${String(sort)}.`,
      );
      expect(db.sent).toEqual([]);
    },
  );
});

describe('note statements', () => {
  const markup = `<b>it's</b> "quoted"; DELETE FROM notes; <script>x()</script>`;
  it.each([
    [
      'insertNote',
      () => insertNote(markup, 2),
      'INSERT INTO notes (content, collection_id) VALUES ($1, $2)',
      [markup, 2],
    ],
    [
      'updateNoteContent',
      () => updateNoteContent(5, markup),
      "UPDATE notes SET content = $1, updated_at = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $2",
      [markup, 5],
    ],
    ['deleteNote', () => deleteNote(5), 'DELETE FROM notes WHERE id = $1', [5]],
    [
      'copyNoteToCollection inserts the content anew',
      () => copyNoteToCollection({ content: markup }, 8),
      'INSERT INTO notes (content, collection_id) VALUES ($1, $2)',
      [markup, 8],
    ],
  ])('%s', async (_name, call, query, values) => {
    await call();
    expect(db.statements()).toEqual([[query, values]]);
  });
});
