// Reading a view's notes a page at a time, run against SQLite with the program's schema.
import { describe, expect, it, vi } from 'vitest';
import { SortOrder } from '../state/enums';
import { notesDb } from './notes-db';
import { getCollectionNotes, getCollectionNotesPage } from './notes';
import { getPositionedNotes, getPositionedNotesPage } from './positionals';
import type { DateViewNote, PositionedNoteRow } from './rows';
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

/**
 * Collection 2 holds notes 1 to 6, several added (and changed) in the same second; collection 3
 * holds note 7. Positional 1 places notes 6, 2, 4 and 1 with two pairs of equal positions (as an
 * imported file may hold them).
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name) VALUES ('Trip'), ('Work');
    INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES
      ('n1', '2024-05-02 10:00:00', '2024-05-09 10:00:00', 2),
      ('n2', '2024-05-01 10:00:00', '2024-05-09 10:00:00', 2),
      ('n3', '2024-05-02 10:00:00', '2024-05-03 10:00:00', 2),
      ('n4', '2024-05-02 10:00:00', '2024-05-09 10:00:00', 2),
      ('n5', '2024-05-03 10:00:00', '2024-05-03 10:00:00', 2),
      ('n6', '2024-05-01 10:00:00', '2024-05-04 10:00:00', 2),
      ('other', '2024-05-02 10:00:00', '2024-05-02 10:00:00', 3);
    INSERT INTO positionals (name, collection_id) VALUES ('Plan', 2);
    INSERT INTO positioned_notes VALUES (1, 6, 0, 0), (1, 4, 1, 1), (1, 2, 1, 0), (1, 1, 3, 2);
  `,
);

const ids = (rows: readonly { id: number }[]) => rows.map((row) => row.id);

/** Reads every page of `limit` notes, each after the last of the one before. */
async function readInPages<Row>(
  page: (after: Row | null) => Promise<Row[]>,
  limit: number,
): Promise<Row[]> {
  const all: Row[] = [];
  for (let after: Row | null = null; ;) {
    const rows = await page(after);
    all.push(...rows);
    if (rows.length < limit) return all;
    after = rows.at(-1) ?? null;
  }
}

describe('a date view read a page at a time', () => {
  it.each([
    [SortOrder.DateAddedAscending, [2, 6, 1, 3, 4, 5]],
    [SortOrder.DateAddedDescending, [5, 4, 3, 1, 6, 2]],
    [SortOrder.DateModifiedAscending, [3, 5, 6, 1, 2, 4]],
    [SortOrder.DateModifiedDescending, [4, 2, 1, 6, 5, 3]],
  ])(
    'sort %s: notes of one second follow their ids; pages of any size join up',
    async (sort, order) => {
      expect(ids(await getCollectionNotes(2, sort))).toEqual(order);
      for (const limit of [1, 2, 4, 6, 50]) {
        const rows = await readInPages<DateViewNote>(
          (after) => getCollectionNotesPage(2, sort, after, limit),
          limit,
        );
        expect(ids(rows), `pages of ${limit}`).toEqual(order);
      }
    },
  );

  it('a page starts after the note it is given, even once that note is deleted', async () => {
    const [first, second] = await getCollectionNotesPage(2, SortOrder.DateAddedAscending, null, 2);
    expect(ids([first!, second!])).toEqual([2, 6]);
    db.run('DELETE FROM notes WHERE id IN (2, 6)');
    const next = await getCollectionNotesPage(2, SortOrder.DateAddedAscending, second!, 2);
    expect([ids(next), next[0]]).toEqual([[1, 3], expect.objectContaining({ isPositioned: 0 })]);
  });

  it('refuses an unknown sort order without sending anything', async () => {
    await expect(getCollectionNotesPage(2, 9 as SortOrder, null, 5)).rejects.toThrow(
      'Unknown sort order: 9.',
    );
    expect(db.commands.select).toBe(0);
  });
});

describe('a positional read a page at a time', () => {
  it('placements of one position follow their note ids; pages of any size join up', async () => {
    const order = [6, 2, 4, 1];
    expect(ids(await getPositionedNotes(1))).toEqual(order);
    for (const limit of [1, 2, 3, 4, 50]) {
      const rows = await readInPages<PositionedNoteRow>(
        (after) => getPositionedNotesPage(1, after, limit),
        limit,
      );
      expect(ids(rows), `pages of ${limit}`).toEqual(order);
      expect(rows.map((row) => [row.position, row.indents, row.isPositioned])).toEqual([
        [0, 0, 1],
        [1, 0, 1],
        [1, 1, 1],
        [3, 2, 1],
      ]);
    }
  });
});
