// Positional reads and changes, run against SQLite with the program's schema.
import { describe, expect, it, vi } from 'vitest';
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
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

/**
 * Collection 2 with notes 1 to 3 and positionals "Plan" (1: note 2 at 0, note 1 at 1, indented)
 * and "Outline" (2: note 3 at 0); collection 3 with positional "Elsewhere" (3).
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name) VALUES ('Trip'), ('Work');
    INSERT INTO notes (content, collection_id) VALUES ('n1', 2), ('n2', 2), ('n3', 2);
    INSERT INTO positionals (name, collection_id, last_open) VALUES
      ('Plan', 2, '2024-05-01 10:00:00'), ('Outline', 2, NULL), ('Elsewhere', 3, NULL);
    INSERT INTO positioned_notes VALUES (1, 2, 0, 0), (1, 1, 1, 1), (2, 3, 0, 0);
  `,
);

const names = (rows: { name: string | null }[]) => rows.map((row) => row.name);

/** The positional's placements as "note@position/indents", by position. */
function placements(positionalId: number): string[] {
  return db
    .rows<{ note_id: number; position: number; indents: number }>(
      'SELECT note_id, position, indents FROM positioned_notes WHERE positional_id = $1 ORDER BY position',
      [positionalId],
    )
    .map(({ note_id, position, indents }) => `${note_id}@${position}/${indents}`);
}

describe('reading positionals', () => {
  it('getAllPositionals gives those of every collection', async () => {
    expect(names(await getAllPositionals())).toEqual(['Plan', 'Outline', 'Elsewhere']);
  });

  it('getCollectionPositionals gives the collection’s own, with their listing fields', async () => {
    await expect(getCollectionPositionals(2)).resolves.toEqual([
      { id: 1, name: 'Plan', created_at: expect.any(String), last_open: '2024-05-01 10:00:00' },
      { id: 2, name: 'Outline', created_at: expect.any(String), last_open: null },
    ]);
  });

  it('getPositionedNotes gives the notes with their placements, by position', async () => {
    const rows = await getPositionedNotes(1);
    expect(
      rows.map(({ id, content, position, indents }) => [id, content, position, indents]),
    ).toEqual([
      [2, 'n2', 0, 0],
      [1, 'n1', 1, 1],
    ]);
    expect(rows[0]).toMatchObject({
      positional_id: 1,
      note_id: 2,
      collection_id: 2,
      isPositioned: 1,
    });
  });
});

describe('changing positionals', () => {
  it('insertPositional stores the name as text in that collection and answers its id', async () => {
    const name = 'Plan "B"; --';
    await expect(insertPositional(name, 3)).resolves.toEqual({ rowsAffected: 1, lastInsertId: 4 });
    expect(names(await getCollectionPositionals(3))).toEqual(['Elsewhere', name]);
  });

  it('renamePositional renames that positional only', async () => {
    await renamePositional(2, 'Renamed');
    expect(names(await getAllPositionals())).toEqual(['Plan', 'Renamed', 'Elsewhere']);
  });

  it('insertPositionedNote places the note at the position and depth given', async () => {
    await insertPositionedNote(2, 1, 1, 2);
    expect(placements(2)).toEqual(['3@0/0', '1@1/2']);
    expect(placements(1)).toEqual(['2@0/0', '1@1/1']);
  });

  it('updatePositionedNote moves that placement only', async () => {
    await updatePositionedNote(1, 1, 3, 2);
    expect(placements(1)).toEqual(['2@0/0', '1@3/2']);
    expect(placements(2)).toEqual(['3@0/0']);
  });

  it('removeNoteFromPositional takes the placement out and keeps the note', async () => {
    await removeNoteFromPositional(1, 2);
    expect(placements(1)).toEqual(['1@1/1']);
    expect(db.rows('SELECT id FROM notes WHERE id = 2')).toEqual([{ id: 2 }]);
  });
});
