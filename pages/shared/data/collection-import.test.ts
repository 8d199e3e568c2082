// Importing a collection file, run against SQLite with the program's schema: the import is stored
// whole or not at all, and the positions it stores are unique in each positional.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getVersion } from '../bridge/app';
import { importCollection } from './exchange';
import { VERSION_MISMATCH } from './import-record';
import { notesDb } from './notes-db';
import type { ExportRecord } from './rows';
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});
vi.mock('../bridge/app', () => ({ getVersion: vi.fn() }));

/** Only the seed collection before each test. */
const db = useSqliteNotesDb(notesDb, '');

beforeEach(() => {
  vi.mocked(getVersion).mockResolvedValue('0.1.0');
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

/** Every stored collection with its notes and each positional's outline, by position. */
function stored(): Record<string, { notes: string[]; outlines: Record<string, string[]> }> {
  const result: Record<string, { notes: string[]; outlines: Record<string, string[]> }> = {};
  for (const { id, name } of db.rows<{ id: number; name: string }>(
    'SELECT id, name FROM collections ORDER BY id',
  )) {
    const notes = db
      .rows<{ content: string }>('SELECT content FROM notes WHERE collection_id = $1 ORDER BY id', [
        id,
      ])
      .map((row) => row.content);
    const outlines: Record<string, string[]> = {};
    for (const positional of db.rows<{ id: number; name: string }>(
      'SELECT id, name FROM positionals WHERE collection_id = $1 ORDER BY id',
      [id],
    )) {
      outlines[positional.name] = db
        .rows<{ content: string; position: number; indents: number; same: number }>(
          `SELECT content, position, indents, notes.collection_id = $2 AS same FROM positioned_notes
           JOIN notes ON notes.id = note_id WHERE positional_id = $1 ORDER BY position`,
          [positional.id, id],
        )
        .map(
          (row) => `${row.content}@${row.position}/${row.indents}${row.same ? '' : ' (elsewhere)'}`,
        );
    }
    result[name] = { notes, outlines };
  }
  return result;
}

const seedOnly = { Vellix: { notes: [], outlines: {} } };

describe('importCollection', () => {
  it('stores everything under new ids, in one command, and skips placements naming missing rows', async () => {
    db.run("INSERT INTO notes (content, collection_id) VALUES ('already here', 1)");
    await expect(importCollection(fixture())).resolves.toEqual({ id: 2, name: 'Trip (copy)' });
    expect(stored()).toEqual({
      Vellix: { notes: ['already here'], outlines: {} },
      'Trip (copy)': {
        notes: ['<b>a</b>', "b's; DROP"],
        outlines: { First: ["b's; DROP@0/0"], Second: ['<b>a</b>@0/0', "b's; DROP@1/2"] },
      },
    });
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 1 });
  });

  it('stores positions 0, 1, 2, … in each positional, in the file’s order, whatever the file gave', async () => {
    const record = fixture();
    record.positionedNotes = [
      { positional_id: 3, note_id: 7, position: 40, indents: 1 },
      // Left out (no such note), it leaves no gap.
      { positional_id: 3, note_id: 99, position: 20, indents: 0 },
      { positional_id: 3, note_id: 8, position: 5, indents: 0 },
      { positional_id: 5, note_id: 8, position: 2, indents: 0 },
      { positional_id: 5, note_id: 7, position: 2, indents: 1 },
    ];
    await importCollection(record);
    expect(stored()['Trip (copy)']!.outlines).toEqual({
      First: ["b's; DROP@0/0", '<b>a</b>@1/1'],
      // Tied in the file: kept in the file's order.
      Second: ["b's; DROP@0/0", '<b>a</b>@1/1'],
    });
  });

  it('imports 1,001 notes with a placement each, every one under its own new id', async () => {
    const notes = Array.from({ length: 1001 }, (_, i) => ({
      id: 5000 - i,
      content: `note ${i}`,
      created_at: 't',
      updated_at: 't',
      collection_id: 4,
    }));
    const record = {
      ...fixture(),
      notes,
      positionals: [fixture().positionals[0]!],
      positionedNotes: notes.map((note, i) => ({
        positional_id: 3,
        note_id: note.id,
        position: i,
        indents: i % 3,
      })),
    };
    await importCollection(record);
    const outline = stored()['Trip (copy)']!.outlines.First!;
    expect(outline).toEqual(notes.map((note, i) => `${note.content}@${i}/${i % 3}`));
  });

  it('imports a collection without notes or positionals', async () => {
    const record = { ...fixture(), notes: [], positionals: [], positionedNotes: [] };
    await expect(importCollection(record)).resolves.toEqual({ id: 2, name: 'Trip (copy)' });
    expect(stored()).toEqual({ ...seedOnly, 'Trip (copy)': { notes: [], outlines: {} } });
  });

  it.each([
    [
      'the name is taken',
      { collection: { id: 4, name: 'Vellix' } },
      'UNIQUE constraint failed: collections.name',
    ],
    [
      'a note is placed twice in one positional',
      {
        positionedNotes: [
          { positional_id: 3, note_id: 8, position: 0, indents: 0 },
          { positional_id: 3, note_id: 8, position: 1, indents: 0 },
        ],
      },
      'UNIQUE constraint failed: positioned_notes.positional_id, positioned_notes.note_id',
    ],
  ])('stores nothing when %s', async (_name, change, message) => {
    await expect(importCollection({ ...fixture(), ...change })).rejects.toBe(
      `error returned from database: ${message}`,
    );
    expect(stored()).toEqual(seedOnly);
  });

  it.each([
    ['another version', '0.2.0'],
    ['the version with a trailing blank', '0.1.0 '],
    ['the version as a number', 0.1],
    ['no version', undefined],
  ])('refuses %s and sends nothing', async (_name, version) => {
    await expect(importCollection({ ...fixture(), version })).rejects.toThrow(VERSION_MISMATCH);
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 0 });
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
    [
      'a placement with a negative position',
      {
        ...fixture(),
        positionedNotes: [
          { positional_id: 3, note_id: 8, position: 0, indents: 0 },
          { positional_id: 5, note_id: 7, position: -1, indents: 0 },
        ],
      },
      'Import record member "positionedNotes" entry 2 (note 7 in positional 5) has a negative "position".',
    ],
    [
      'a placement with a negative depth',
      {
        ...fixture(),
        positionedNotes: [{ positional_id: 3, note_id: 8, position: 0, indents: -3 }],
      },
      'Import record member "positionedNotes" entry 1 (note 8 in positional 3) has a negative "indents".',
    ],
  ])('refuses %s before writing anything', async (_name, record, message) => {
    await expect(importCollection(record)).rejects.toThrow(message);
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 0 });
    expect(stored()).toEqual(seedOnly);
  });
});
