import type { QueryResult, UndoStep } from '../storage/sql-database';
import { notesDb } from './notes-db';
import { changedRow, COLLECTION_GONE } from './row-change';
import type { Collection, CollectionWithCount, LastOpenedCollection } from './rows';

const WITH_COUNT =
  'SELECT id, name, (SELECT COUNT(*) FROM notes WHERE notes.collection_id = collections.id) note_count, last_open, favorite FROM collections';

export function getAllCollections(): Promise<Collection[]> {
  return notesDb.select<Collection[]>('SELECT * FROM collections');
}

/** The stored collection with this id, or null when there is none (any more). */
export async function getCollection(collectionId: number): Promise<Collection | null> {
  const rows = await notesDb.select<Collection[]>('SELECT * FROM collections WHERE id = $1', [
    collectionId,
  ]);
  return rows[0] ?? null;
}

/** Most recently opened first; collections never opened come last. */
export function getCollectionsWithCounts(): Promise<CollectionWithCount[]> {
  return notesDb.select<CollectionWithCount[]>(`${WITH_COUNT} ORDER BY last_open DESC`);
}

export function getFavoriteCollections(): Promise<CollectionWithCount[]> {
  return notesDb.select<CollectionWithCount[]>(
    `${WITH_COUNT} WHERE favorite = 1 ORDER BY last_open DESC`,
  );
}

/** Every collection sharing the latest open time; none when no collection was ever opened. */
export function getLastOpenedCollection(): Promise<LastOpenedCollection[]> {
  return notesDb.select<LastOpenedCollection[]>(
    'SELECT id, name, last_open FROM collections WHERE last_open = (SELECT MAX(last_open) FROM collections)',
  );
}

/** `lastInsertId` of the answer is the new collection's id. A taken name fails (UNIQUE). */
export function insertCollection(name: string): Promise<QueryResult> {
  return notesDb.execute('INSERT INTO collections (name) VALUES ($1)', [name]);
}

/** Fails with `COLLECTION_GONE` when no collection has this id. */
export function renameCollection(
  collectionId: number,
  name: string,
  step?: UndoStep,
): Promise<QueryResult> {
  return changedRow(
    notesDb.execute('UPDATE collections SET name = $1 WHERE id = $2', [name, collectionId], step),
    COLLECTION_GONE,
  );
}

/**
 * Its notes, positionals and placements go with it. Fails with `COLLECTION_GONE` when no
 * collection has this id.
 */
export function deleteCollection(collectionId: number, step?: UndoStep): Promise<QueryResult> {
  return changedRow(
    notesDb.execute('DELETE FROM collections WHERE id = $1', [collectionId], step),
    COLLECTION_GONE,
  );
}

/**
 * Any truthy `favorite` marks the collection (stored as 1), anything else unmarks it (0). Fails
 * with `COLLECTION_GONE` when no collection has this id.
 */
export function setCollectionFavorite(
  collectionId: number,
  favorite: unknown,
): Promise<QueryResult> {
  return changedRow(
    notesDb.execute('UPDATE collections SET favorite = $1 WHERE id = $2', [
      favorite ? 1 : 0,
      collectionId,
    ]),
    COLLECTION_GONE,
  );
}

/** Records that the collection was opened now. */
export function touchCollection(collectionId: number): Promise<QueryResult> {
  return notesDb.execute(
    "UPDATE collections SET last_open = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $1",
    [collectionId],
  );
}
