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

/** Inserts the record's notes, positionals and placements into the new collection. */
async function importContents(record: ExportRecord, collectionId: number): Promise<void> {
  const noteIds = new Map<number, number>();
  for (const note of record.notes) {
    noteIds.set(note.id, (await insertNote(note.content, collectionId)).lastInsertId);
  }
  const positionalIds = new Map<number, number>();
  for (const positional of record.positionals) {
    positionalIds.set(
      positional.id,
      (await insertPositional(positional.name, collectionId)).lastInsertId,
    );
  }
  for (const placement of record.positionedNotes) {
    const positionalId = positionalIds.get(placement.positional_id);
    const noteId = noteIds.get(placement.note_id);
    // A placement naming a note or positional the record does not carry has nothing to point to.
    if (positionalId === undefined || noteId === undefined) continue;
    await insertPositionedNote(positionalId, noteId, placement.position, placement.indents);
  }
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
