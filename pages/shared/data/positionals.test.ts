import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from './notes-db';
import {
  appendNoteToPositional,
  deletePositional,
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
afterEach(() => vi.restoreAllMocks());

const POSITIONED_NOTES =
  'SELECT *, 1 as isPositioned FROM notes INNER JOIN positioned_notes ON notes.id = positioned_notes.note_id WHERE positioned_notes.positional_id = $1 ORDER BY position';
const COUNT = 'SELECT COUNT(*) FROM positioned_notes WHERE positional_id = $1';
const APPEND =
  'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($1, $2, $3, 0)';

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

describe('appendNoteToPositional', () => {
  it('places the note after the counted placements at the top level', async () => {
    db.respond = ({ kind }) =>
      kind === 'select' ? [{ 'COUNT(*)': 4 }] : { rowsAffected: 1, lastInsertId: 30 };
    await expect(appendNoteToPositional(6, 11)).resolves.toEqual({
      rowsAffected: 1,
      lastInsertId: 30,
    });
    expect(db.statements()).toEqual([
      [COUNT, [6]],
      [APPEND, [6, 11, 4]],
    ]);
  });

  it('logs a refused insert and resolves with nothing', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    db.respond = ({ kind }) =>
      kind === 'select'
        ? [{ 'COUNT(*)': 1 }]
        : Promise.reject(
            'error returned from database: UNIQUE constraint failed: positioned_notes.positional_id, positioned_notes.note_id',
          );
    await expect(appendNoteToPositional(6, 11)).resolves.toBeUndefined();
    expect(log.mock.calls).toEqual([['Rejected duplicate note in positional.']]);
  });

  it('passes a failed count on and inserts nothing', async () => {
    db.respond = () => Promise.reject('database sqlite:notes.db not loaded');
    await expect(appendNoteToPositional(6, 11)).rejects.toBe('database sqlite:notes.db not loaded');
    expect(db.sent).toHaveLength(1);
  });
});

describe('deletePositional', () => {
  const placed = [
    { id: 21, note_id: 21, positional_id: 6, position: 0 },
    { id: 20, note_id: 20, positional_id: 6, position: 1 },
  ];

  it('with notes deletes each placed note in position order, then the positional', async () => {
    db.respond = ({ kind, query }) =>
      kind === 'select' ? placed : { rowsAffected: 1, lastInsertId: query.length };
    const result = await deletePositional(6, true);
    expect(db.statements()).toEqual([
      [POSITIONED_NOTES, [6]],
      ['DELETE FROM notes WHERE id = $1', [21]],
      ['DELETE FROM notes WHERE id = $1', [20]],
      ['DELETE FROM positionals WHERE id = $1', [6]],
    ]);
    expect(result).toEqual({
      rowsAffected: 1,
      lastInsertId: 'DELETE FROM positionals WHERE id = $1'.length,
    });
  });

  it('without notes deletes only the positional', async () => {
    await deletePositional(6, false);
    expect(db.statements()).toEqual([['DELETE FROM positionals WHERE id = $1', [6]]]);
  });

  it('stops at the first failed note and keeps the positional', async () => {
    db.respond = ({ kind }) =>
      kind === 'select' ? placed : Promise.reject('error returned from database: disk I/O error');
    await expect(deletePositional(6, true)).rejects.toBe(
      'error returned from database: disk I/O error',
    );
    expect(db.statements().map(([query]) => query)).toEqual([
      POSITIONED_NOTES,
      'DELETE FROM notes WHERE id = $1',
    ]);
  });
});
