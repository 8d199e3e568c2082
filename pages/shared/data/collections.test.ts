import { beforeEach, describe, expect, it, vi } from 'vitest';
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
import type { FakeNotesDb } from './testing/fake-notes-db';

vi.mock('./notes-db', async () => {
  const { FakeNotesDb } = await import('./testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;
beforeEach(() => db.reset());

const WITH_COUNT =
  'SELECT id, name, (SELECT COUNT(*) FROM notes WHERE notes.collection_id = collections.id) note_count, last_open, favorite FROM collections';

describe('collection statements', () => {
  it.each([
    ['getAllCollections', () => getAllCollections(), 'SELECT * FROM collections', []],
    [
      'getCollectionsWithCounts',
      () => getCollectionsWithCounts(),
      `${WITH_COUNT} ORDER BY last_open DESC`,
      [],
    ],
    [
      'getFavoriteCollections',
      () => getFavoriteCollections(),
      `${WITH_COUNT} WHERE favorite = 1 ORDER BY last_open DESC`,
      [],
    ],
    [
      'getLastOpenedCollection',
      () => getLastOpenedCollection(),
      'SELECT id, name, last_open FROM collections WHERE last_open = (SELECT MAX(last_open) FROM collections)',
      [],
    ],
    [
      'insertCollection',
      () => insertCollection("Bob's; DROP TABLE notes"),
      'INSERT INTO collections (name) VALUES ($1)',
      ["Bob's; DROP TABLE notes"],
    ],
    [
      'renameCollection',
      () => renameCollection(4, 'Renamed'),
      'UPDATE collections SET name = $1 WHERE id = $2',
      ['Renamed', 4],
    ],
    ['deleteCollection', () => deleteCollection(4), 'DELETE FROM collections WHERE id = $1', [4]],
    [
      'touchCollection',
      () => touchCollection(4),
      "UPDATE collections SET last_open = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $1",
      [4],
    ],
  ])('%s', async (_name, call, query, values) => {
    await call();
    expect(db.statements()).toEqual([[query, values]]);
  });

  it.each([
    [true, 1],
    [false, 0],
    ['yes', 1],
    [0, 0],
    [null, 0],
  ])('setCollectionFavorite(%s) binds %s before the id', async (favorite, bound) => {
    await setCollectionFavorite(7, favorite);
    expect(db.statements()).toEqual([
      ['UPDATE collections SET favorite = $1 WHERE id = $2', [bound, 7]],
    ]);
  });
});

describe('collection answers', () => {
  it('resolve the rows and the execute result as the database answers them', async () => {
    const rows = [{ id: 1, name: 'Vellix', note_count: 0, last_open: null, favorite: 0 }];
    db.respond = ({ kind }) => (kind === 'select' ? rows : { rowsAffected: 1, lastInsertId: 9 });
    await expect(getCollectionsWithCounts()).resolves.toEqual(rows);
    await expect(insertCollection('New')).resolves.toEqual({ rowsAffected: 1, lastInsertId: 9 });
  });

  it('pass a refusal on unchanged', async () => {
    const refusal = 'error returned from database: UNIQUE constraint failed: collections.name';
    db.respond = () => Promise.reject(refusal);
    await expect(insertCollection('Vellix')).rejects.toBe(refusal);
  });
});

describe('a change aimed at a row that is gone', () => {
  // SQLite answers such an UPDATE or DELETE with success and no changed row.
  const noRow = () => ({ rowsAffected: 0, lastInsertId: 0 });

  it.each([
    ['renameCollection', () => renameCollection(4, 'Renamed'), COLLECTION_GONE],
    ['deleteCollection', () => deleteCollection(4), COLLECTION_GONE],
    ['setCollectionFavorite', () => setCollectionFavorite(4, true), COLLECTION_GONE],
    ['renamePositional', () => renamePositional(6, 'Plan'), POSITIONAL_GONE],
  ])('%s fails with "%s" when no row changed', async (_name, call, text) => {
    db.respond = noRow;
    await expect(call()).rejects.toThrow(text);
  });

  it.each([
    ['renameCollection', () => renameCollection(4, 'Renamed')],
    ['setCollectionFavorite', () => setCollectionFavorite(4, false)],
    ['renamePositional', () => renamePositional(6, 'Plan')],
  ])('%s resolves its result when the row changed', async (_name, call) => {
    db.respond = () => ({ rowsAffected: 1, lastInsertId: 3 });
    await expect(call()).resolves.toEqual({ rowsAffected: 1, lastInsertId: 3 });
  });
});

describe('getCollection', () => {
  it('gives the stored row, or null when the collection is gone', async () => {
    const row = { id: 4, name: 'Trip', created_at: '', last_open: null, favorite: 0 };
    db.respond = ({ values }) => (values[0] === 4 ? [row] : []);
    await expect(getCollection(4)).resolves.toEqual(row);
    await expect(getCollection(5)).resolves.toBeNull();
  });
});
