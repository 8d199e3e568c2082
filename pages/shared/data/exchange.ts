import { getVersion } from '../bridge/app';
import { deleteCollection, insertCollection } from './collections';
import { checkImportRecord } from './import-record';
import { insertNote } from './notes';
import { notesDb } from './notes-db';
import { insertPositional, insertPositionedNote } from './positionals';
import type {
  ExportRecord,
  ExportedPositional,
  ImportedCollection,
  Note,
  PositionedNote,
} from './rows';

/** The collection's exchange record; `collection` is put in unchanged. */
export async function exportCollection(
  collection: ExportRecord['collection'],
): Promise<ExportRecord> {
  const positionals = await notesDb.select<ExportedPositional[]>(
    'SELECT id, name, created_at FROM positionals WHERE collection_id = $1',
    [collection.id],
  );
  const version = await getVersion();
  const notes = await notesDb.select<Note[]>('SELECT * FROM notes WHERE collection_id = $1', [
    collection.id,
  ]);
  const positionedNotes: PositionedNote[] = [];
  for (const positional of positionals) {
    positionedNotes.push(
      ...(await notesDb.select<PositionedNote[]>(
        'SELECT * FROM positioned_notes WHERE positional_id = $1',
        [positional.id],
      )),
    );
  }
  return { version, collection, notes, positionals, positionedNotes };
}

/**
 * Sends one insert per item without waiting between them, then waits for every answer. The host
 * runs a database's commands one after another in arrival order, so the rows go in exactly in
 * list order, each after the one before it, but without a round trip between two rows. Once all
 * have answered, the first failure in list order is passed on.
 */
async function insertInOrder<T, R>(
  items: readonly T[],
  insert: (item: T) => Promise<R>,
): Promise<[T, R][]> {
  const answers = await Promise.allSettled(items.map(insert));
  const failed = answers.find((answer) => answer.status === 'rejected');
  if (failed) throw failed.reason;
  return items.map((item, i) => [item, (answers[i] as PromiseFulfilledResult<R>).value]);
}

/** Inserts the record's notes, positionals and placements into the new collection. */
async function importContents(record: ExportRecord, collectionId: number): Promise<void> {
  const insertedNotes = await insertInOrder(record.notes, (note) =>
    insertNote(note.content, collectionId),
  );
  const noteIds = new Map(insertedNotes.map(([note, answer]) => [note.id, answer.lastInsertId]));
  const insertedPositionals = await insertInOrder(record.positionals, (positional) =>
    insertPositional(positional.name, collectionId),
  );
  const positionalIds = new Map(
    insertedPositionals.map(([positional, answer]) => [positional.id, answer.lastInsertId]),
  );
  // A placement naming a note or positional the record does not carry has nothing to point to.
  const placements = record.positionedNotes.flatMap((placement) => {
    const positionalId = positionalIds.get(placement.positional_id);
    const noteId = noteIds.get(placement.note_id);
    return positionalId === undefined || noteId === undefined
      ? []
      : [{ positionalId, noteId, placement }];
  });
  await insertInOrder(placements, ({ positionalId, noteId, placement }) =>
    insertPositionedNote(positionalId, noteId, placement.position, placement.indents),
  );
}

/**
 * Makes a new collection from an exchange record, with new ids and fresh dates; a "theme" member
 * is left to the caller. The record must come from this version of the program.
 *
 * The bridge has no transaction spanning commands, so a failure part-way deletes the new
 * collection again (its notes, positionals and placements go with it) before the original error
 * is passed on: a failed import leaves nothing behind.
 */
export async function importCollection(record: unknown): Promise<ImportedCollection> {
  const checked = checkImportRecord(record, await getVersion());
  const { name } = checked.collection;
  const collectionId = (await insertCollection(name)).lastInsertId;
  try {
    await importContents(checked, collectionId);
  } catch (failure) {
    await deleteCollection(collectionId).catch(() => undefined);
    throw failure;
  }
  return { id: collectionId, name };
}
