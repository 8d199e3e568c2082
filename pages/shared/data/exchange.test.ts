import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getVersion } from '../bridge/app';
import { exportCollection, importCollection } from './exchange';
import { VERSION_MISMATCH } from './import-record';
import { notesDb } from './notes-db';
import type { ExportRecord } from './rows';
import { statementPerRow } from './statement-batches';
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

const INSERT_COLLECTION = 'INSERT INTO collections (name) VALUES ($1)';
const INSERT_NOTE = 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)';
const INSERT_POSITIONAL = 'INSERT INTO positionals (name, collection_id) VALUES ($1, $2)';
const INSERT_PLACEMENT =
  'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($1, $2, $3, $4)';
const DELETE_COLLECTION = 'DELETE FROM collections WHERE id = $1';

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

/** A record as an export of this version writes it; ids are those of the exporting database. */
function fixture(): ExportRecord {
  return {
    version: '0.1.0',
    collection: { id: 4, name: 'Trip (copy)', note_count: 2, last_open: null, favorite: 1 },
    notes: [
      { id: 7, content: '<b>a</b>', created_at: 't', updated_at: 't', collection_id: 4 },
      { id: 8, content: "b's; DROP", created_at: 't', updated_at: 't', collection_id: 4 },
    ],
    positionals: [
      { id: 3, name: 'First', created_at: 't' },
      { id: 5, name: 'Second', created_at: 't' },
    ],
    positionedNotes: [
      { positional_id: 3, note_id: 8, position: 0, indents: 0 },
      { positional_id: 3, note_id: 99, position: 1, indents: 0 },
      { positional_id: 5, note_id: 7, position: 0, indents: 0 },
      { positional_id: 77, note_id: 7, position: 0, indents: 0 },
      { positional_id: 5, note_id: 8, position: 1, indents: 2 },
    ],
    theme: { id: 30, system: false, name: 'Mine', maxIndents: 2 },
  };
}

/** The note inserts of one command: each answers its new id. */
const notesCommand = (count: number) =>
  statementPerRow(
    `${INSERT_NOTE} RETURNING id`,
    Array.from({ length: count }, () => ['', 0]),
  ).query;

/** The placement inserts of one command. */
const placementsCommand = (count: number) =>
  statementPerRow(
    INSERT_PLACEMENT,
    Array.from({ length: count }, () => [0, 0, 0, 0]),
  ).query;

describe('importCollection', () => {
  it('inserts everything under new ids and skips placements naming missing rows', async () => {
    // The fake answers ids 101, 102, … in the order of the inserts.
    await expect(importCollection(fixture())).resolves.toEqual({ id: 101, name: 'Trip (copy)' });
    expect(db.statements()).toEqual([
      [INSERT_COLLECTION, ['Trip (copy)']],
      [
        'INSERT INTO notes (content, collection_id) VALUES ($1, $2) RETURNING id;\n' +
          'INSERT INTO notes (content, collection_id) VALUES ($3, $4) RETURNING id',
        ['<b>a</b>', 101, "b's; DROP", 101],
      ],
      [INSERT_POSITIONAL, ['First', 101]],
      [INSERT_POSITIONAL, ['Second', 101]],
      [
        `${INSERT_PLACEMENT};\n` +
          'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($5, $6, $7, $8);\n' +
          'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($9, $10, $11, $12)',
        [104, 103, 0, 0, 105, 102, 0, 0, 105, 103, 1, 2],
      ],
    ]);
    expect(versionAsked).toEqual([0]);
  });

  it('sends notes and placements 500 to a command, in record order, each note with its own id', async () => {
    const count = 1001;
    const notes = Array.from({ length: count }, (_, i) => ({
      id: 5000 - i,
      content: `note ${i}`,
      created_at: 't',
      updated_at: 't',
      collection_id: 4,
    }));
    const positionedNotes = notes.map((note, i) => ({
      positional_id: 3,
      note_id: note.id,
      position: i,
      indents: i % 3,
    }));
    const record = {
      ...fixture(),
      notes,
      positionals: [fixture().positionals[0]!],
      positionedNotes,
    };

    await importCollection(record);
    const sent = db.statements();
    expect(sent.map(([query]) => query)).toEqual([
      INSERT_COLLECTION,
      notesCommand(500),
      notesCommand(500),
      notesCommand(1),
      INSERT_POSITIONAL,
      placementsCommand(500),
      placementsCommand(500),
      placementsCommand(1),
    ]);
    expect(sent[2]![1].slice(0, 2)).toEqual(['note 500', 101]);
    // Notes got 102…1102 in record order; the positional got 1103.
    const placements = [5, 6, 7].flatMap((i) => sent[i]![1]);
    expect(placements).toEqual(notes.flatMap((_, i) => [1103, 102 + i, i, i % 3]));
  });

  it('fails, and deletes the new collection, when an insert answers no id', async () => {
    const answer = db.respond;
    db.respond = (statement) =>
      statement.query.endsWith(' RETURNING id') ? [] : answer(statement);
    await expect(importCollection(fixture())).rejects.toThrow('The notes could not all be stored.');
    expect(db.statements().at(-1)).toEqual([DELETE_COLLECTION, [101]]);
  });

  it('imports a collection without notes or positionals', async () => {
    const record = { ...fixture(), notes: [], positionals: [], positionedNotes: [] };
    await expect(importCollection(record)).resolves.toEqual({ id: 101, name: 'Trip (copy)' });
    expect(db.statements()).toEqual([[INSERT_COLLECTION, ['Trip (copy)']]]);
  });

  it.each([
    ['another version', '0.2.0'],
    ['the version with a trailing blank', '0.1.0 '],
    ['the version as a number', 0.1],
    ['no version', undefined],
  ])('refuses %s and sends nothing', async (_name, version) => {
    await expect(importCollection({ ...fixture(), version })).rejects.toThrow(VERSION_MISMATCH);
    expect(db.sent).toEqual([]);
  });

  it.each([
    ['null', null, 'Import record is not an object.'],
    ['a list', [fixture()], 'Import record is not an object.'],
    ['a text', JSON.stringify(fixture()), 'Import record is not an object.'],
    [
      'a record without a collection',
      { ...fixture(), collection: undefined },
      'Import record has no "collection" object.',
    ],
    [
      'a collection without a name',
      { ...fixture(), collection: { id: 4 } },
      'Import record\'s "collection" has no text "name".',
    ],
    [
      'notes that are not a list',
      { ...fixture(), notes: {} },
      'Import record member "notes" must be a list of notes',
    ],
    [
      'a note with a text id',
      { ...fixture(), notes: [{ id: '7', content: 'a' }] },
      'Import record member "notes" must be a list of notes',
    ],
    [
      'a note without content',
      { ...fixture(), notes: [{ id: 7 }] },
      'Import record member "notes" must be a list of notes',
    ],
    [
      'no positionals',
      { ...fixture(), positionals: undefined },
      'Import record member "positionals" must be a list of positionals',
    ],
    [
      'a positional that is not a record',
      { ...fixture(), positionals: [3] },
      'Import record member "positionals" must be a list of positionals',
    ],
    [
      'a placement with a missing position',
      { ...fixture(), positionedNotes: [{ positional_id: 3, note_id: 7, indents: 0 }] },
      'Import record member "positionedNotes" must be a list of placements',
    ],
    [
      'a placement with a fractional indent',
      {
        ...fixture(),
        positionedNotes: [{ positional_id: 3, note_id: 7, position: 0, indents: 0.5 }],
      },
      'Import record member "positionedNotes" must be a list of placements',
    ],
  ])('refuses %s before writing anything', async (_name, record, message) => {
    await expect(importCollection(record)).rejects.toThrow(message);
    expect(db.sent).toEqual([]);
  });

  it('deletes the new collection again when a later insert fails, then passes the error on', async () => {
    const failure = 'error returned from database: disk I/O error';
    const answer = db.respond;
    db.respond = (statement) =>
      statement.query === INSERT_POSITIONAL && statement.values[0] === 'Second'
        ? Promise.reject(failure)
        : answer(statement);

    await expect(importCollection(fixture())).rejects.toBe(failure);
    expect(db.statements().slice(-2)).toEqual([
      [INSERT_POSITIONAL, ['Second', 101]],
      [DELETE_COLLECTION, [101]],
    ]);
  });

  it('passes the original error on even when the clean-up fails too', async () => {
    const failure = 'error returned from database: FOREIGN KEY constraint failed';
    const answer = db.respond;
    db.respond = (statement) =>
      statement.query.startsWith(INSERT_PLACEMENT)
        ? Promise.reject(failure)
        : statement.query === DELETE_COLLECTION
          ? Promise.reject('error returned from database: database is locked')
          : answer(statement);

    await expect(importCollection(fixture())).rejects.toBe(failure);
    expect(db.statements().at(-1)).toEqual([DELETE_COLLECTION, [101]]);
  });

  it('deletes nothing when the collection itself is refused', async () => {
    const taken = 'error returned from database: UNIQUE constraint failed: collections.name';
    db.respond = () => Promise.reject(taken);
    await expect(importCollection(fixture())).rejects.toBe(taken);
    expect(db.statements()).toEqual([[INSERT_COLLECTION, ['Trip (copy)']]]);
  });
});
