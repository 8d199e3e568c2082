import { getVersion } from '../bridge/app';
import { deleteCollection, insertCollection } from './collections';
import { checkImportRecord } from './import-record';
import type { JsonValue } from '../bridge/wire';
import { INSERT_NOTE } from './notes';
import { notesDb } from './notes-db';
import { INSERT_POSITIONED_NOTE, insertPositional } from './positionals';
import type {
  ExportRecord,
  ExportedPositional,
  ImportedCollection,
  Note,
  PositionedNote,
} from './rows';
import { batches, statementPerRow } from './statement-batches';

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
 * Inserts the notes in record order, many to a command, and answers the new id of each record id.
 * Every insert answers its own new id, so ids stay right whatever else the database holds.
 */
async function insertNotes(
  notes: readonly Note[],
  collectionId: number,
): Promise<Map<number, number>> {
  const newIds = new Map<number, number>();
  for (const batch of batches(notes)) {
    const rows = batch.map((note): JsonValue[] => [note.content, collectionId]);
    const { query, values } = statementPerRow(`${INSERT_NOTE} RETURNING id`, rows);
    const answered = await notesDb.select<{ id: number }[]>(query, values);
    if (answered.length !== batch.length) throw new Error('The notes could not all be stored.');
    batch.forEach((note, i) => newIds.set(note.id, answered[i]!.id));
  }
  return newIds;
}

/** Inserts the placements in record order, many to a command. */
async function insertPlacements(placements: readonly JsonValue[][]): Promise<void> {
  for (const batch of batches(placements)) {
    const { query, values } = statementPerRow(INSERT_POSITIONED_NOTE, batch);
    await notesDb.execute(query, values);
  }
}

/** Inserts the record's notes, positionals and placements into the new collection. */
async function importContents(record: ExportRecord, collectionId: number): Promise<void> {
  const noteIds = await insertNotes(record.notes, collectionId);
  const positionalIds = new Map<number, number>();
  for (const positional of record.positionals) {
    const { lastInsertId } = await insertPositional(positional.name, collectionId);
    positionalIds.set(positional.id, lastInsertId);
  }
  // A placement naming a note or positional the record does not carry has nothing to point to.
  const placements = record.positionedNotes.flatMap((placement): JsonValue[][] => {
    const positionalId = positionalIds.get(placement.positional_id);
    const noteId = noteIds.get(placement.note_id);
    return positionalId === undefined || noteId === undefined
      ? []
      : [[positionalId, noteId, placement.position, placement.indents]];
  });
  await insertPlacements(placements);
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
