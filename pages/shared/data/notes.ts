import type { SortOrder } from '../state/enums';
import type { QueryResult } from '../storage/sql-database';
import { notesDb } from './notes-db';
import type { DateViewNote, Note } from './rows';
import { orderByClause } from './sort-clause';

/** The collection's notes in the given order. */
export async function getCollectionNotes(
  collectionId: number,
  sort: SortOrder,
): Promise<DateViewNote[]> {
  const query = `SELECT *, 0 as isPositioned FROM notes WHERE collection_id = $1 ORDER BY ${orderByClause(sort)}`;
  return notesDb.select<DateViewNote[]>(query, [collectionId]);
}

/** Values: content, collection id. */
export const INSERT_NOTE = 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)';

/** `lastInsertId` of the answer is the new note's id. */
export function insertNote(content: string, collectionId: number): Promise<QueryResult> {
  return notesDb.execute(INSERT_NOTE, [content, collectionId]);
}

export function updateNoteContent(noteId: number, content: string): Promise<QueryResult> {
  return notesDb.execute(
    "UPDATE notes SET content = $1, updated_at = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $2",
    [content, noteId],
  );
}

/** The note's placements go with it. */
export function deleteNote(noteId: number): Promise<QueryResult> {
  return notesDb.execute('DELETE FROM notes WHERE id = $1', [noteId]);
}

/**
 * Moves the note to another collection. Its placements go with the move: they would name
 * positionals of the old collection. Both changes are stored together or not at all.
 */
export async function moveNoteToCollection(
  note: Pick<Note, 'id'>,
  collectionId: number,
): Promise<QueryResult> {
  const [, moved] = await notesDb.batch([
    { query: 'DELETE FROM positioned_notes WHERE note_id = $1', values: [note.id] },
    {
      query:
        "UPDATE notes SET collection_id = $1, updated_at = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $2",
      values: [collectionId, note.id],
    },
  ]);
  return moved!;
}

/** A new note with the same content: fresh dates, no placements. */
export function copyNoteToCollection(
  note: Pick<Note, 'content'>,
  collectionId: number,
): Promise<QueryResult> {
  return insertNote(note.content, collectionId);
}
