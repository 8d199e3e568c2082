// The export record, read from SQLite with the program's schema.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getVersion } from '../bridge/app';
import { exportCollection } from './exchange';
import { notesDb } from './notes-db';
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});
vi.mock('../bridge/app', () => ({ getVersion: vi.fn() }));

let readsBeforeVersion: number[];

/**
 * Collection 2 ("Trip") with notes 1 and 2 and positionals "First" (1: note 2) and "Second"
 * (2: notes 1 and 2, the second indented); collection 3 with note 3 and positional "Other" (3).
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name) VALUES ('Trip'), ('Work');
    INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES
      ('a', 't1', 't2', 2), ('b', 't3', 't4', 2), ('elsewhere', 't5', 't6', 3);
    INSERT INTO positionals (name, created_at, collection_id) VALUES
      ('First', 'p1', 2), ('Second', 'p2', 2), ('Other', 'p3', 3);
    INSERT INTO positioned_notes VALUES (2, 2, 1, 1), (1, 2, 0, 0), (2, 1, 0, 0), (3, 3, 0, 0);
  `,
);

beforeEach(() => {
  readsBeforeVersion = [];
  // Remembers how many reads had gone out when the version was asked for.
  vi.mocked(getVersion).mockImplementation(() => {
    readsBeforeVersion.push(db.commands.select);
    return Promise.resolve('0.1.0');
  });
});

describe('exportCollection', () => {
  const collection = { id: 2, name: 'Trip', note_count: 2, last_open: null, favorite: 1 };

  it('asks for the version after the positionals are read, once', async () => {
    await exportCollection(collection);
    expect(readsBeforeVersion).toEqual([1]);
  });

  it('builds the record in member order with the collection’s rows and the row unchanged', async () => {
    const record = await exportCollection(collection);
    expect(Object.keys(record)).toEqual([
      'version',
      'collection',
      'notes',
      'positionals',
      'positionedNotes',
    ]);
    expect(record).toEqual({
      version: '0.1.0',
      collection,
      notes: [
        { id: 1, content: 'a', created_at: 't1', updated_at: 't2', collection_id: 2 },
        { id: 2, content: 'b', created_at: 't3', updated_at: 't4', collection_id: 2 },
      ],
      positionals: [
        { id: 1, name: 'First', created_at: 'p1' },
        { id: 2, name: 'Second', created_at: 'p2' },
      ],
      // Positional by positional, in the order of the positionals.
      positionedNotes: [
        { positional_id: 1, note_id: 2, position: 0, indents: 0 },
        { positional_id: 2, note_id: 1, position: 0, indents: 0 },
        { positional_id: 2, note_id: 2, position: 1, indents: 1 },
      ],
    });
    expect(record.collection).toBe(collection);
  });
});
