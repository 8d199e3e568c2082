// Collection reads and changes, run against SQLite with the program's schema.
import { describe, expect, it, vi } from 'vitest';
import {
  deleteCollection,
  getAllCollections,
  getCollection,
  getCollectionsWithCounts,
  getFavoriteCollections,
  getLastOpenedCollection,
  insertCollection,
  renameCollection,
  setCollectionFavorite,
  touchCollection,
} from './collections';
import { notesDb } from './notes-db';
import { renamePositional } from './positionals';
import { COLLECTION_GONE, POSITIONAL_GONE } from './row-change';
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

/**
 * Besides the seed collection 1 ("Vellix", never opened): "Trip" (2) opened on May 2 with two
 * notes, "Work" (3) opened on May 3, a favourite with one note and positional 1, and "Old" (4)
 * never opened, a favourite with no notes.
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name, last_open, favorite) VALUES
      ('Trip', '2024-05-02 10:00:00', 0), ('Work', '2024-05-03 10:00:00', 1), ('Old', NULL, 1);
    INSERT INTO notes (content, collection_id) VALUES ('t1', 2), ('t2', 2), ('w1', 3);
    INSERT INTO positionals (name, collection_id) VALUES ('Plan', 3);
    INSERT INTO positioned_notes VALUES (1, 3, 0, 0);
  `,
);

const names = (rows: { name: string }[]) => rows.map((row) => row.name);
const stored = (id: number) => db.rows('SELECT * FROM collections WHERE id = $1', [id])[0];
const count = (table: string) => db.rows<{ n: number }>(`SELECT COUNT(*) n FROM ${table}`)[0]?.n;

describe('reading collections', () => {
  it('getAllCollections gives every stored row', async () => {
    const rows = await getAllCollections();
    expect(names(rows)).toEqual(['Vellix', 'Trip', 'Work', 'Old']);
    expect(rows[2]).toMatchObject({ id: 3, last_open: '2024-05-03 10:00:00', favorite: 1 });
  });

  it('getCollectionsWithCounts: latest opened first, never opened last, each with its count', async () => {
    const rows = await getCollectionsWithCounts();
    expect(rows.map(({ name, note_count }) => [name, note_count])).toEqual([
      ['Work', 1],
      ['Trip', 2],
      ['Vellix', 0],
      ['Old', 0],
    ]);
    expect(Object.keys(rows[0]!).sort()).toEqual([
      'favorite',
      'id',
      'last_open',
      'name',
      'note_count',
    ]);
  });

  it('getFavoriteCollections: only the favourites, in the same order, with counts', async () => {
    const rows = await getFavoriteCollections();
    expect(rows.map(({ name, note_count }) => [name, note_count])).toEqual([
      ['Work', 1],
      ['Old', 0],
    ]);
  });

  it('getLastOpenedCollection gives every collection of the latest open time', async () => {
    await expect(getLastOpenedCollection()).resolves.toEqual([
      { id: 3, name: 'Work', last_open: '2024-05-03 10:00:00' },
    ]);
    db.run(`UPDATE collections SET last_open = '2024-05-03 10:00:00' WHERE id = 2`);
    expect(names(await getLastOpenedCollection()).sort()).toEqual(['Trip', 'Work']);
  });

  it('getLastOpenedCollection gives none when no collection was ever opened', async () => {
    db.run('UPDATE collections SET last_open = NULL');
    await expect(getLastOpenedCollection()).resolves.toEqual([]);
  });

  it('getCollection gives the stored row, or null when the collection is gone', async () => {
    await expect(getCollection(2)).resolves.toMatchObject({ id: 2, name: 'Trip', favorite: 0 });
    await expect(getCollection(9)).resolves.toBeNull();
  });
});

describe('changing collections', () => {
  it('insertCollection stores the name as text and answers its id', async () => {
    const name = "Bob's; DROP TABLE notes";
    const result = await insertCollection(name);
    expect(result).toEqual({ rowsAffected: 1, lastInsertId: 5 });
    expect(stored(5)).toMatchObject({ name, favorite: 0, last_open: null });
    expect(count('notes')).toBe(3);
  });

  it('insertCollection passes the refusal of a taken name on unchanged', async () => {
    await expect(insertCollection('Trip')).rejects.toBe(
      'error returned from database: UNIQUE constraint failed: collections.name',
    );
    expect(count('collections')).toBe(4);
  });

  it('renameCollection renames that collection only', async () => {
    await expect(renameCollection(2, 'Renamed')).resolves.toMatchObject({ rowsAffected: 1 });
    expect(names(db.rows<{ name: string }>('SELECT name FROM collections ORDER BY id'))).toEqual([
      'Vellix',
      'Renamed',
      'Work',
      'Old',
    ]);
  });

  it('deleteCollection takes its notes, positionals and placements along, nothing else', async () => {
    await deleteCollection(3);
    expect([stored(3), count('notes'), count('positionals'), count('positioned_notes')]).toEqual([
      undefined,
      2,
      0,
      0,
    ]);
  });

  it('touchCollection stamps the open time of that collection only', async () => {
    await touchCollection(4);
    const [now] = db.rows<{ now: string }>("SELECT datetime(CURRENT_TIMESTAMP, 'localtime') now");
    expect(stored(4)).toMatchObject({ last_open: now!.now });
    expect(stored(2)).toMatchObject({ last_open: '2024-05-02 10:00:00' });
    expect(names(await getLastOpenedCollection())).toEqual(['Old']);
  });

  it.each([
    [true, 1],
    [false, 0],
    ['yes', 1],
    [0, 0],
    [null, 0],
  ])('setCollectionFavorite(%s) stores %s', async (favorite, expected) => {
    db.run('UPDATE collections SET favorite = 2 WHERE id = 2');
    await setCollectionFavorite(2, favorite);
    expect(stored(2)).toMatchObject({ favorite: expected });
    expect(stored(3)).toMatchObject({ favorite: 1 });
  });
});

describe('a change aimed at a row that is gone', () => {
  it.each([
    ['renameCollection', () => renameCollection(9, 'Renamed'), COLLECTION_GONE],
    ['deleteCollection', () => deleteCollection(9), COLLECTION_GONE],
    ['setCollectionFavorite', () => setCollectionFavorite(9, true), COLLECTION_GONE],
    ['renamePositional', () => renamePositional(9, 'Plan'), POSITIONAL_GONE],
  ])('%s fails with "%s" and changes nothing', async (_name, call, text) => {
    await expect(call()).rejects.toThrow(text);
    expect(names(await getAllCollections())).toEqual(['Vellix', 'Trip', 'Work', 'Old']);
  });

  it.each([
    ['renameCollection', () => renameCollection(2, 'Renamed')],
    ['setCollectionFavorite', () => setCollectionFavorite(2, false)],
    ['renamePositional', () => renamePositional(1, 'Plan')],
  ])('%s resolves its result when the row changed', async (_name, call) => {
    await expect(call()).resolves.toMatchObject({ rowsAffected: 1 });
  });
});
