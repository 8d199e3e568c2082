// Moving a note to another collection, run against SQLite with the program's schema.
import { describe, expect, it, vi } from 'vitest';
import { notesDb } from './notes-db';
import { moveNoteToCollection } from './notes';
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

/** Collection 1 ("Vellix") and 2 ("Other"); note 1 is placed in both positionals of collection 1. */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name) VALUES ('Other');
    INSERT INTO notes (content, collection_id, updated_at) VALUES ('moved', 1, '2000-01-01 00:00:00'), ('stays', 1, '2000-01-01 00:00:00');
    INSERT INTO positionals (name, collection_id) VALUES ('First', 1), ('Second', 1);
    INSERT INTO positioned_notes VALUES (1, 1, 0, 0), (2, 1, 0, 1), (1, 2, 1, 0);
  `,
);

const where = () =>
  db.rows<{ content: string; collection_id: number; fresh: number }>(
    "SELECT content, collection_id, updated_at > '2000-01-01 00:00:00' AS fresh FROM notes ORDER BY id",
  );
const placed = () =>
  db.rows('SELECT positional_id, note_id FROM positioned_notes ORDER BY positional_id, note_id');

describe('moveNoteToCollection', () => {
  it('moves the note, newly dated, and takes it out of the old collection’s positionals, in one command', async () => {
    await expect(moveNoteToCollection({ id: 1 }, 2)).resolves.toMatchObject({ rowsAffected: 1 });
    expect(where()).toEqual([
      { content: 'moved', collection_id: 2, fresh: 1 },
      { content: 'stays', collection_id: 1, fresh: 0 },
    ]);
    expect(placed()).toEqual([{ positional_id: 1, note_id: 2 }]);
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 1 });
  });

  it('changes nothing when the move is refused', async () => {
    await expect(moveNoteToCollection({ id: 1 }, 99)).rejects.toBe(
      'error returned from database: FOREIGN KEY constraint failed',
    );
    expect(where()[0]).toEqual({ content: 'moved', collection_id: 1, fresh: 0 });
    expect(placed()).toEqual([
      { positional_id: 1, note_id: 1 },
      { positional_id: 1, note_id: 2 },
      { positional_id: 2, note_id: 1 },
    ]);
  });
});
