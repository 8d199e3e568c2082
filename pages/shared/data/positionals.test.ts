import { beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from './notes-db';
import {
  getAllPositionals,
  getCollectionPositionals,
  getPositionedNotes,
  insertPositional,
  insertPositionedNote,
  removeNoteFromPositional,
  renamePositional,
  updatePositionedNote,
} from './positionals';
import type { FakeNotesDb } from './testing/fake-notes-db';

vi.mock('./notes-db', async () => {
  const { FakeNotesDb } = await import('./testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;
beforeEach(() => db.reset());

const POSITIONED_NOTES =
  'SELECT *, 1 as isPositioned FROM notes INNER JOIN positioned_notes ON notes.id = positioned_notes.note_id WHERE positioned_notes.positional_id = $1 ORDER BY position';

describe('positional statements', () => {
  it.each([
    ['getAllPositionals', () => getAllPositionals(), 'SELECT * FROM positionals', []],
    [
      'getCollectionPositionals',
      () => getCollectionPositionals(2),
      'SELECT id, name, created_at, last_open FROM positionals WHERE collection_id = $1',
      [2],
    ],
    [
      'insertPositional',
      () => insertPositional('Plan "B"; --', 2),
      'INSERT INTO positionals (name, collection_id) VALUES ($1, $2)',
      ['Plan "B"; --', 2],
    ],
    [
      'renamePositional',
      () => renamePositional(6, 'Outline'),
      'UPDATE positionals SET name = $1 WHERE id = $2',
      ['Outline', 6],
    ],
    ['getPositionedNotes', () => getPositionedNotes(6), POSITIONED_NOTES, [6]],
    [
      'insertPositionedNote',
      () => insertPositionedNote(6, 11, 3, 2),
      'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($1, $2, $3, $4)',
      [6, 11, 3, 2],
    ],
    [
      'updatePositionedNote',
      () => updatePositionedNote(6, 11, 3, 2),
      'UPDATE positioned_notes SET position = $1, indents = $2 WHERE positional_id = $3 AND note_id = $4',
      [3, 2, 6, 11],
    ],
    [
      'removeNoteFromPositional',
      () => removeNoteFromPositional(6, 11),
      'DELETE FROM positioned_notes WHERE positional_id = $1 AND note_id = $2',
      [6, 11],
    ],
  ])('%s', async (_name, call, query, values) => {
    await call();
    expect(db.statements()).toEqual([[query, values]]);
  });
});
