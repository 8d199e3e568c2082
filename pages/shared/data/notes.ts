import type { SortOrder } from '../state/enums';
import type { QueryResult, UndoStep } from '../storage/sql-database';
import { notesDb } from './notes-db';
import type { DateViewNote, Note, NoteStamp } from './rows';
import { sortSqlOf } from './sort-clause';

const DATE_VIEW_NOTES = 'SELECT *, 0 as isPositioned FROM notes WHERE collection_id = $1';

/** The collection's notes in the given order. */
export async function getCollectionNotes(
  collectionId: number,
  sort: SortOrder,
): Promise<DateViewNote[]> {
  const query = `${DATE_VIEW_NOTES} ORDER BY ${sortSqlOf(sort).orderBy}`;
  return notesDb.select<DateViewNote[]>(query, [collectionId]);
}

/**
 * At most `limit` of the collection's notes in the given order, starting after note `after` of
 * that order (from the first when null): a long collection is read a page at a time, each page
 * after the last note of the one before.
 */
export async function getCollectionNotesPage(
  collectionId: number,
  sort: SortOrder,
  after: DateViewNote | null,
  limit: number,
): Promise<DateViewNote[]> {
  const { field, orderBy, after: afterClause } = sortSqlOf(sort);
  const start = after === null ? '' : ` AND ${afterClause}`;
  const values = after === null ? [] : [after[field], after.id];
  return notesDb.select<DateViewNote[]>(`${DATE_VIEW_NOTES}${start} ORDER BY ${orderBy} LIMIT $2`, [
    collectionId,
    limit,
    ...values,
  ]);
}

/** Values: content, collection id. */
export const INSERT_NOTE = 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)';

/** `lastInsertId` of the answer is the new note's id. */
export function insertNote(
  content: string,
  collectionId: number,
  step?: UndoStep,
): Promise<QueryResult> {
  return notesDb.execute(INSERT_NOTE, [content, collectionId], step);
}

/** Values: content, note id. */
const UPDATE_NOTE_CONTENT =
  "UPDATE notes SET content = $1, updated_at = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $2";

export function updateNoteContent(
  noteId: number,
  content: string,
  step?: UndoStep,
): Promise<QueryResult> {
  return notesDb.execute(UPDATE_NOTE_CONTENT, [content, noteId], step);
}

const STAMP = ' RETURNING id, created_at, updated_at';

/** Inserts a note and answers its id and times, as a page holding the note shows them. */
export async function insertNoteStamped(
  content: string,
  collectionId: number,
  step?: UndoStep,
): Promise<NoteStamp> {
  const [stamp] = await notesDb.select<NoteStamp[]>(
    INSERT_NOTE + STAMP,
    [content, collectionId],
    step,
  );
  if (!stamp) throw new Error('The note was not stored.');
  return stamp;
}

/** The id and times of a stored note; null when there is no such note. */
export async function getNoteStamp(noteId: number): Promise<NoteStamp | null> {
  const [stamp] = await notesDb.select<NoteStamp[]>(
    'SELECT id, created_at, updated_at FROM notes WHERE id = $1',
    [noteId],
  );
  return stamp ?? null;
}

/**
 * Writes the note's content (which sets its modification time) and answers its id and times; null
 * when there is no such note.
 */
export async function updateNoteContentStamped(
  noteId: number,
  content: string,
  step?: UndoStep,
): Promise<NoteStamp | null> {
  const [stamp] = await notesDb.select<NoteStamp[]>(
    UPDATE_NOTE_CONTENT + STAMP,
    [content, noteId],
    step,
  );
  return stamp ?? null;
}

/** The note's placements go with it. */
export function deleteNote(noteId: number, step?: UndoStep): Promise<QueryResult> {
  return notesDb.execute('DELETE FROM notes WHERE id = $1', [noteId], step);
}

/** Deletes every note named, in one statement; their placements go with them. */
export function deleteNotes(noteIds: readonly number[], step?: UndoStep): Promise<QueryResult> {
  return notesDb.execute(
    'DELETE FROM notes WHERE id IN (SELECT value FROM json_each($1))',
    [JSON.stringify(noteIds)],
    step,
  );
}

/**
 * Moves the note to another collection. Its placements go with the move: they would name
 * positionals of the old collection. Both changes are stored together or not at all.
 */
export async function moveNoteToCollection(
  note: Pick<Note, 'id'>,
  collectionId: number,
  step?: UndoStep,
): Promise<QueryResult> {
  const [, moved] = await notesDb.batch(
    [
      { query: 'DELETE FROM positioned_notes WHERE note_id = $1', values: [note.id] },
      {
        query:
          "UPDATE notes SET collection_id = $1, updated_at = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $2",
        values: [collectionId, note.id],
      },
    ],
    step,
  );
  return moved!;
}

/** A new note with the same content: fresh dates, no placements. */
export function copyNoteToCollection(
  note: Pick<Note, 'content'>,
  collectionId: number,
  step?: UndoStep,
): Promise<QueryResult> {
  return insertNote(note.content, collectionId, step);
}
