// Note reads and changes, run against SQLite with the program's schema.
import { describe, expect, it, vi } from 'vitest';
import { SortOrder } from '../state/enums';
import { notesDb } from './notes-db';
import {
  copyNoteToCollection,
  deleteNote,
  getCollectionNotes,
  insertNote,
  updateNoteContent,
} from './notes';
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

/**
 * Collection 2 holds "a" (added first, changed last), "b" and "c" (added last, changed first);
 * collection 3 holds "other". Note "b" is placed in positional 1.
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name) VALUES ('Trip'), ('Work');
    INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES
      ('a', '2024-05-01 10:00:00', '2024-05-09 10:00:00', 2),
      ('b', '2024-05-02 10:00:00', '2024-05-05 10:00:00', 2),
      ('c', '2024-05-03 10:00:00', '2024-05-04 10:00:00', 2),
      ('other', '2024-05-01 09:00:00', '2024-05-01 09:00:00', 3);
    INSERT INTO positionals (name, collection_id) VALUES ('Plan', 2);
    INSERT INTO positioned_notes VALUES (1, 2, 0, 0);
  `,
);

const contents = (rows: { content: string | null }[]) => rows.map((row) => row.content);
const note = (id: number) => db.rows('SELECT * FROM notes WHERE id = $1', [id])[0];
const now = () =>
  db.rows<{ now: string }>("SELECT datetime(CURRENT_TIMESTAMP, 'localtime') now")[0]!.now;

/** Checks that `stamp` is a local time taken while `write` ran (a second may tick over). */
async function expectStampedDuring(write: () => Promise<unknown>, stamp: () => string) {
  const before = now();
  await write();
  const taken = stamp();
  expect(taken >= before && taken <= now(), `${taken} not within ${before}…${now()}`).toBe(true);
}

describe('getCollectionNotes', () => {
  it.each([
    [SortOrder.DateAddedAscending, ['a', 'b', 'c']],
    [SortOrder.DateAddedDescending, ['c', 'b', 'a']],
    [SortOrder.DateModifiedAscending, ['c', 'b', 'a']],
    [SortOrder.DateModifiedDescending, ['a', 'b', 'c']],
  ])('sort %s gives the collection’s notes in the order %j', async (sort, expected) => {
    const rows = await getCollectionNotes(2, sort);
    expect(contents(rows)).toEqual(expected);
    expect(rows[0]).toMatchObject({ collection_id: 2, isPositioned: 0 });
  });

  it.each([4, -1, 1.5, '0; DROP TABLE notes', 'created_at', undefined, '__proto__'])(
    'refuses the sort order %s without sending anything',
    async (sort) => {
      await expect(getCollectionNotes(3, sort as SortOrder)).rejects.toThrow(
        `Unknown sort order: ${String(sort)}.`,
      );
      expect(db.commands).toEqual({ execute: 0, select: 0, batch: 0 });
    },
  );
});

describe('note changes', () => {
  const markup = `<b>it's</b> "quoted"; DELETE FROM notes; <script>x()</script>`;

  it.each([
    ['insertNote', () => insertNote(markup, 3)],
    ['copyNoteToCollection', () => copyNoteToCollection({ content: markup }, 3)],
  ])(
    '%s stores the markup as text in that collection, fresh dates, no placement',
    async (_, call) => {
      let result: unknown;
      await expectStampedDuring(
        async () => (result = await call()),
        () => String(note(5)?.updated_at),
      );
      expect(result).toEqual({ rowsAffected: 1, lastInsertId: 5 });
      expect(note(5)).toMatchObject({ content: markup, collection_id: 3 });
      expect(db.rows('SELECT * FROM positioned_notes WHERE note_id = 5')).toEqual([]);
      expect(db.rows('SELECT COUNT(*) n FROM notes')).toEqual([{ n: 5 }]);
    },
  );

  it('updateNoteContent writes that note’s content and its modification time only', async () => {
    await expectStampedDuring(
      () => updateNoteContent(2, markup),
      () => String(note(2)?.updated_at),
    );
    expect(note(2)).toMatchObject({ content: markup, created_at: '2024-05-02 10:00:00' });
    expect(note(3)).toMatchObject({ content: 'c', updated_at: '2024-05-04 10:00:00' });
  });

  it('deleteNote takes the note and its placements, nothing else', async () => {
    await deleteNote(2);
    expect(contents(db.rows('SELECT content FROM notes ORDER BY id'))).toEqual(['a', 'c', 'other']);
    expect(db.rows('SELECT * FROM positioned_notes')).toEqual([]);
  });
});
