import type { QueryResult } from '../storage/sql-database';
import { deleteNote } from './notes';
import { notesDb } from './notes-db';
import { changedRow, POSITIONAL_GONE } from './row-change';
import type { Positional, PositionalListing, PositionedNoteRow } from './rows';

/** Every positional of every collection. */
export function getAllPositionals(): Promise<Positional[]> {
  return notesDb.select<Positional[]>('SELECT * FROM positionals');
}

export function getCollectionPositionals(collectionId: number): Promise<PositionalListing[]> {
  return notesDb.select<PositionalListing[]>(
    'SELECT id, name, created_at, last_open FROM positionals WHERE collection_id = $1',
    [collectionId],
  );
}

/** `lastInsertId` of the answer is the new positional's id. */
export function insertPositional(name: string, collectionId: number): Promise<QueryResult> {
  return notesDb.execute('INSERT INTO positionals (name, collection_id) VALUES ($1, $2)', [
    name,
    collectionId,
  ]);
}

/** Fails with `POSITIONAL_GONE` when no positional has this id. */
export function renamePositional(positionalId: number, name: string): Promise<QueryResult> {
  return changedRow(
    notesDb.execute('UPDATE positionals SET name = $1 WHERE id = $2', [name, positionalId]),
    POSITIONAL_GONE,
  );
}

/**
 * Deletes the positional and its placements; with `withNotes` also the placed notes themselves,
 * one after the other, which removes them from every other positional too.
 */
export async function deletePositional(
  positionalId: number,
  withNotes: boolean,
): Promise<QueryResult> {
  if (withNotes) {
    for (const note of await getPositionedNotes(positionalId)) await deleteNote(note.id);
  }
  return notesDb.execute('DELETE FROM positionals WHERE id = $1', [positionalId]);
}

/** The positional's notes joined with their placements, by ascending position. */
export function getPositionedNotes(positionalId: number): Promise<PositionedNoteRow[]> {
  return notesDb.select<PositionedNoteRow[]>(
    'SELECT *, 1 as isPositioned FROM notes INNER JOIN positioned_notes ON notes.id = positioned_notes.note_id WHERE positioned_notes.positional_id = $1 ORDER BY position',
    [positionalId],
  );
}

/** Values: positional id, note id, position, indents. */
export const INSERT_POSITIONED_NOTE =
  'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($1, $2, $3, $4)';

export function insertPositionedNote(
  positionalId: number,
  noteId: number,
  position: number,
  indents: number,
): Promise<QueryResult> {
  return notesDb.execute(INSERT_POSITIONED_NOTE, [positionalId, noteId, position, indents]);
}

/**
 * Places the note at the end of the positional, at the top level. A note already placed there is
 * refused with a console line and the call resolves with nothing. Count and insert are two
 * commands, so two overlapping appends may share a position; the pages renumber on display.
 */
export async function appendNoteToPositional(
  positionalId: number,
  noteId: number,
): Promise<QueryResult | undefined> {
  const [counted] = await notesDb.select<{ 'COUNT(*)': number }[]>(
    'SELECT COUNT(*) FROM positioned_notes WHERE positional_id = $1',
    [positionalId],
  );
  try {
    return await notesDb.execute(
      'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($1, $2, $3, 0)',
      [positionalId, noteId, counted?.['COUNT(*)'] ?? 0],
    );
  } catch {
    console.log('Rejected duplicate note in positional.');
    return undefined;
  }
}

export function updatePositionedNote(
  positionalId: number,
  noteId: number,
  position: number,
  indents: number,
): Promise<QueryResult> {
  return notesDb.execute(
    'UPDATE positioned_notes SET position = $1, indents = $2 WHERE positional_id = $3 AND note_id = $4',
    [position, indents, positionalId, noteId],
  );
}

export function removeNoteFromPositional(
  positionalId: number,
  noteId: number,
): Promise<QueryResult> {
  return notesDb.execute('DELETE FROM positioned_notes WHERE positional_id = $1 AND note_id = $2', [
    positionalId,
    noteId,
  ]);
}
