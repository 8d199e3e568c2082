import {
  insertIdOf,
  type BatchStatement,
  type QueryResult,
  type UndoStep,
} from '../storage/sql-database';
import { getNoteStamp, INSERT_NOTE } from './notes';
import { notesDb } from './notes-db';
import { changedRow, POSITIONAL_GONE } from './row-change';
import type {
  NoteStamp,
  Positional,
  PositionalListing,
  PositionedNoteRow,
  StoredPosition,
} from './rows';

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

/** Values: name, collection id. */
export const INSERT_POSITIONAL = 'INSERT INTO positionals (name, collection_id) VALUES ($1, $2)';

/** `lastInsertId` of the answer is the new positional's id. */
export function insertPositional(
  name: string,
  collectionId: number,
  step?: UndoStep,
): Promise<QueryResult> {
  return notesDb.execute(INSERT_POSITIONAL, [name, collectionId], step);
}

/** Fails with `POSITIONAL_GONE` when no positional has this id. */
export function renamePositional(
  positionalId: number,
  name: string,
  step?: UndoStep,
): Promise<QueryResult> {
  return changedRow(
    notesDb.execute('UPDATE positionals SET name = $1 WHERE id = $2', [name, positionalId], step),
    POSITIONAL_GONE,
  );
}

/**
 * Deletes the positional and its placements; with `withNotes` also the placed notes themselves,
 * which removes them from the collection and from every other positional too. One transaction:
 * everything goes, or (on a failure or a crash) nothing does. The answer is the positional's
 * deletion.
 */
export async function deletePositional(
  positionalId: number,
  withNotes: boolean,
  step?: UndoStep,
): Promise<QueryResult> {
  const deletePositionalRow = {
    query: 'DELETE FROM positionals WHERE id = $1',
    values: [positionalId],
  };
  if (!withNotes)
    return notesDb.execute(deletePositionalRow.query, deletePositionalRow.values, step);
  const [, deleted] = await notesDb.batch(
    [
      {
        query:
          'DELETE FROM notes WHERE id IN (SELECT note_id FROM positioned_notes WHERE positional_id = $1)',
        values: [positionalId],
      },
      deletePositionalRow,
    ],
    step,
  );
  return deleted!;
}

/** How many notes the positional holds. */
export async function countPositionedNotes(positionalId: number): Promise<number> {
  const [counted] = await notesDb.select<{ count: number }[]>(
    'SELECT COUNT(*) AS count FROM positioned_notes WHERE positional_id = $1',
    [positionalId],
  );
  return counted?.count ?? 0;
}

const POSITIONED_NOTES =
  'SELECT *, 1 as isPositioned FROM notes INNER JOIN positioned_notes ON notes.id = positioned_notes.note_id WHERE positioned_notes.positional_id = $1';

/** The positional's notes joined with their placements, by ascending position. */
export function getPositionedNotes(positionalId: number): Promise<PositionedNoteRow[]> {
  return notesDb.select<PositionedNoteRow[]>(`${POSITIONED_NOTES} ORDER BY position, note_id`, [
    positionalId,
  ]);
}

/**
 * At most `limit` of the positional's notes in order, starting after the placement `after` (from
 * the first when null); placements of equal positions follow their note ids.
 */
export function getPositionedNotesPage(
  positionalId: number,
  after: PositionedNoteRow | null,
  limit: number,
): Promise<PositionedNoteRow[]> {
  const start = after === null ? '' : ' AND (position, note_id) > ($3, $4)';
  const values = after === null ? [] : [after.position, after.note_id];
  return notesDb.select<PositionedNoteRow[]>(
    `${POSITIONED_NOTES}${start} ORDER BY position, note_id LIMIT $2`,
    [positionalId, limit, ...values],
  );
}

/**
 * The names of the positionals other than `exceptPositionalId` (none when null) that hold the
 * note, in the order they were made.
 */
export async function getOtherPositionalNames(
  noteId: number,
  exceptPositionalId: number | null,
): Promise<string[]> {
  const rows = await notesDb.select<{ name: string }[]>(
    'SELECT positionals.name FROM positioned_notes JOIN positionals ON positionals.id = positioned_notes.positional_id WHERE positioned_notes.note_id = $1 AND positionals.id IS NOT $2 ORDER BY positionals.id',
    [noteId, exceptPositionalId],
  );
  return rows.map((row) => row.name);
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
 * Values: positional id, note id. Places the note after the positional's largest position, at
 * the top level. Reading the largest position in the same statement keeps two appends from ever
 * sharing a position, and a positional with gaps (a note deleted from it while another view was
 * shown) still gets its new note last.
 */
const APPEND_PLACEMENT =
  'INSERT INTO positioned_notes (positional_id, note_id, position, indents) SELECT $1, $2, COALESCE(MAX(position) + 1, 0), 0 FROM positioned_notes WHERE positional_id = $1';

/**
 * Values: positional id, note id, indents. Places the note after the positional's largest
 * position at the given depth, as `APPEND_PLACEMENT` does at the top level.
 */
const APPEND_PLACEMENT_AT_DEPTH =
  'INSERT INTO positioned_notes (positional_id, note_id, position, indents) SELECT $1, $2, COALESCE(MAX(position) + 1, 0), $3 FROM positioned_notes WHERE positional_id = $1';

/**
 * Places the note at the end of the positional, at the top level. A note already placed there is
 * refused with a console line and the call resolves with nothing.
 */
export async function appendNoteToPositional(
  positionalId: number,
  noteId: number,
  step?: UndoStep,
): Promise<QueryResult | undefined> {
  try {
    return await notesDb.execute(APPEND_PLACEMENT, [positionalId, noteId], step);
  } catch {
    console.log('Rejected duplicate note in positional.');
    return undefined;
  }
}

/**
 * A new note in the collection, placed at the end of the positional at the top level: the note
 * and its placement are stored together or not at all. `lastInsertId` of the answer is the new
 * note's id.
 */
export async function insertNoteAtEndOfPositional(
  content: string,
  collectionId: number,
  positionalId: number,
  step?: UndoStep,
): Promise<QueryResult> {
  const [inserted] = await notesDb.batch(
    [
      { query: INSERT_NOTE, values: [content, collectionId] },
      { query: APPEND_PLACEMENT, values: [positionalId, insertIdOf(0)] },
    ],
    step,
  );
  return inserted!;
}

/** A new note to be made from an existing one: its content, and its depth where it lands. */
export interface DuplicatedNote {
  content: string;
  indents: number;
}

/**
 * New notes of the collection with these contents, placed one after another at the end of the
 * positional at their depths. One batch: every note and placement is stored, or none.
 */
export async function appendDuplicatesToPositional(
  notes: readonly DuplicatedNote[],
  collectionId: number,
  positionalId: number,
  step?: UndoStep,
): Promise<void> {
  if (notes.length === 0) return;
  await notesDb.batch(
    notes.flatMap(({ content, indents }, index) => [
      { query: INSERT_NOTE, values: [content, collectionId] },
      {
        query: APPEND_PLACEMENT_AT_DEPTH,
        values: [positionalId, insertIdOf(2 * index), indents],
      },
    ]),
    step,
  );
}

/**
 * New notes of the collection placed one after another from `position` of the positional at their
 * depths; the placements from `position` on move down to make room. One batch: all of it is
 * stored, or nothing.
 */
export async function insertNotesIntoPositional(
  notes: readonly DuplicatedNote[],
  collectionId: number,
  positionalId: number,
  position: number,
  step?: UndoStep,
): Promise<void> {
  if (notes.length === 0) return;
  const statements: BatchStatement[] = [
    {
      query:
        'UPDATE positioned_notes SET position = position + $1 WHERE positional_id = $2 AND position >= $3',
      values: [notes.length, positionalId, position],
    },
  ];
  notes.forEach(({ content, indents }, index) => {
    const note = insertIdOf(statements.length);
    statements.push(
      { query: INSERT_NOTE, values: [content, collectionId] },
      { query: INSERT_POSITIONED_NOTE, values: [positionalId, note, position + index, indents] },
    );
  });
  await notesDb.batch(statements, step);
}

/**
 * Inserts a note placed at `position` and `indents` of the positional, both stored together or not
 * at all, and answers its id and times.
 */
export async function insertPlacedNoteStamped(
  content: string,
  collectionId: number,
  placement: { positionalId: number; position: number; indents: number },
  step?: UndoStep,
): Promise<NoteStamp> {
  const [inserted] = await notesDb.batch(
    [
      { query: INSERT_NOTE, values: [content, collectionId] },
      {
        query: INSERT_POSITIONED_NOTE,
        values: [placement.positionalId, insertIdOf(0), placement.position, placement.indents],
      },
    ],
    step,
  );
  const stamp = inserted && (await getNoteStamp(inserted.lastInsertId));
  if (!stamp) throw new Error('The note was not stored.');
  return stamp;
}

export function updatePositionedNote(
  positionalId: number,
  noteId: number,
  position: number,
  indents: number,
  step?: UndoStep,
): Promise<QueryResult> {
  return notesDb.execute(
    'UPDATE positioned_notes SET position = $1, indents = $2 WHERE positional_id = $3 AND note_id = $4',
    [position, indents, positionalId, noteId],
    step,
  );
}

/**
 * Stores the positions and indents of many placements of the positional with one statement, so
 * a renumbering is stored whole or (after a crash) not at all, and costs one command however
 * many notes moved. The list is made into a table first, which each placement is then looked up
 * from by its key: joined the other way round, SQLite may read the whole list once per placement.
 */
export function storePositions(
  positionalId: number,
  placements: readonly StoredPosition[],
  step?: UndoStep,
): Promise<QueryResult> {
  const rows = placements.map(({ noteId, position, indents }) => [noteId, position, indents]);
  return notesDb.execute(
    "WITH moved (note_id, position, indents) AS MATERIALIZED (SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'), json_extract(value, '$[2]') FROM json_each($2)) UPDATE positioned_notes SET position = moved.position, indents = moved.indents FROM moved WHERE positioned_notes.positional_id = $1 AND positioned_notes.note_id = moved.note_id",
    [positionalId, JSON.stringify(rows)],
    step,
  );
}

export function removeNoteFromPositional(
  positionalId: number,
  noteId: number,
  step?: UndoStep,
): Promise<QueryResult> {
  return notesDb.execute(
    'DELETE FROM positioned_notes WHERE positional_id = $1 AND note_id = $2',
    [positionalId, noteId],
    step,
  );
}

/**
 * Takes the notes out of the positional only: their placements there go, the notes stay in the
 * collection and in every other positional. The positions left are renumbered by the page.
 */
export function removeNotesFromPositional(
  positionalId: number,
  noteIds: readonly number[],
  step?: UndoStep,
): Promise<QueryResult> {
  return notesDb.execute(
    'DELETE FROM positioned_notes WHERE positional_id = $1 AND note_id IN (SELECT value FROM json_each($2))',
    [positionalId, JSON.stringify(noteIds)],
    step,
  );
}
