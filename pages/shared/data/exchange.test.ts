import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getVersion } from '../bridge/app';
import { exportCollection } from './exchange';
import { notesDb } from './notes-db';
import type { FakeNotesDb, SentStatement } from './testing/fake-notes-db';

vi.mock('./notes-db', async () => {
  const { FakeNotesDb } = await import('./testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});
vi.mock('../bridge/app', () => ({ getVersion: vi.fn() }));

const db = notesDb as unknown as FakeNotesDb;
let versionAsked: number[];

beforeEach(() => {
  db.reset();
  versionAsked = [];
  // Remembers how many statements had gone out when the version was asked for.
  vi.mocked(getVersion).mockImplementation(() => {
    versionAsked.push(db.sent.length);
    return Promise.resolve('0.1.0');
  });
});

describe('exportCollection', () => {
  const collection = { id: 4, name: 'Trip', note_count: 2, last_open: null, favorite: 1 };
  const notes = [
    { id: 7, content: 'a', created_at: 't', updated_at: 't', collection_id: 4 },
    { id: 8, content: 'b', created_at: 't', updated_at: 't', collection_id: 4 },
  ];
  const positionals = [
    { id: 3, name: 'First', created_at: 't' },
    { id: 5, name: 'Second', created_at: 't' },
  ];
  const placementsOf: Record<number, object[]> = {
    3: [{ positional_id: 3, note_id: 8, position: 0, indents: 0 }],
    5: [
      { positional_id: 5, note_id: 7, position: 0, indents: 0 },
      { positional_id: 5, note_id: 8, position: 1, indents: 1 },
    ],
  };

  beforeEach(() => {
    db.respond = ({ query, values }: SentStatement) => {
      if (query.includes('FROM positionals')) return positionals;
      if (query.includes('FROM notes')) return notes;
      return placementsOf[values[0] as number];
    };
  });

  it('reads positionals, version, notes, then each positional’s placements in order', async () => {
    await exportCollection(collection);
    expect(db.statements()).toEqual([
      ['SELECT id, name, created_at FROM positionals WHERE collection_id = $1', [4]],
      ['SELECT * FROM notes WHERE collection_id = $1', [4]],
      ['SELECT * FROM positioned_notes WHERE positional_id = $1', [3]],
      ['SELECT * FROM positioned_notes WHERE positional_id = $1', [5]],
    ]);
    expect(versionAsked).toEqual([1]);
  });

  it('builds the record in member order with the collection row unchanged', async () => {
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
      notes,
      positionals,
      positionedNotes: [...(placementsOf[3] ?? []), ...(placementsOf[5] ?? [])],
    });
    expect(record.collection).toBe(collection);
  });
});
