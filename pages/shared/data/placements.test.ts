// Placements of notes in positionals, run against SQLite with the program's schema: positions
// stay unique on every path that adds or renumbers, and what spans several statements is stored
// whole or not at all.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from './notes-db';
import {
  appendNoteToPositional,
  countPositionedNotes,
  deletePositional,
  insertNoteAtEndOfPositional,
  insertNotesIntoPositional,
  storePositions,
} from './positionals';
import { useSqliteNotesDb } from './testing/sqlite-notes-db';

vi.mock('./notes-db', async () => {
  const { SqliteNotesDb } = await import('./testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

afterEach(() => vi.restoreAllMocks());

/**
 * Collection 1 with notes 1 to 5 ("n1" …) and positionals 1 and 2. Positional 1 holds notes 1, 2
 * and 3 at 0, 1, 2; positional 2 holds notes 3 and 4.
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO notes (content, collection_id) VALUES ('n1', 1), ('n2', 1), ('n3', 1), ('n4', 1), ('n5', 1);
    INSERT INTO positionals (name, collection_id) VALUES ('First', 1), ('Second', 1);
    INSERT INTO positioned_notes VALUES (1, 1, 0, 0), (1, 2, 1, 1), (1, 3, 2, 0), (2, 3, 0, 0), (2, 4, 1, 0);
  `,
);

/** The positional's notes as "content@position/indents", by position. */
function outline(positionalId: number): string[] {
  return db
    .rows<{ content: string; position: number; indents: number }>(
      `SELECT content, position, indents FROM positioned_notes JOIN notes ON notes.id = note_id
       WHERE positional_id = $1 ORDER BY position, content`,
      [positionalId],
    )
    .map(({ content, position, indents }) => `${content}@${position}/${indents}`);
}

describe('appendNoteToPositional', () => {
  it('places the note after the largest position, at the top level', async () => {
    await expect(appendNoteToPositional(1, 5)).resolves.toMatchObject({ rowsAffected: 1 });
    expect(outline(1)).toEqual(['n1@0/0', 'n2@1/1', 'n3@2/0', 'n5@3/0']);
  });

  it('after a note left the positional from elsewhere, still lands last and unique', async () => {
    // Deleting a note in a date view takes its placement along and leaves a gap.
    db.run('DELETE FROM notes WHERE id = 1');
    await appendNoteToPositional(1, 5);
    expect(outline(1)).toEqual(['n2@1/1', 'n3@2/0', 'n5@3/0']);
  });

  it('starts an empty positional at 0', async () => {
    db.run("INSERT INTO positionals (name, collection_id) VALUES ('Empty', 1)");
    await appendNoteToPositional(3, 5);
    expect(outline(3)).toEqual(['n5@0/0']);
  });

  it('gives appends sent together positions of their own, in the order sent', async () => {
    await Promise.all([appendNoteToPositional(2, 1), appendNoteToPositional(2, 2)]);
    expect(outline(2)).toEqual(['n3@0/0', 'n4@1/0', 'n1@2/0', 'n2@3/0']);
  });

  it('logs a note already placed there and resolves with nothing', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    await expect(appendNoteToPositional(1, 2)).resolves.toBeUndefined();
    expect(log.mock.calls).toEqual([['Rejected duplicate note in positional.']]);
    expect(outline(1)).toEqual(['n1@0/0', 'n2@1/1', 'n3@2/0']);
  });
});

describe('insertNoteAtEndOfPositional', () => {
  it('stores the note in the collection and places it last, in one command', async () => {
    db.run('DELETE FROM positioned_notes WHERE positional_id = 1 AND note_id = 3');
    const { lastInsertId } = await insertNoteAtEndOfPositional('<b>new</b>', 1, 1);
    expect(lastInsertId).toBe(6);
    expect(outline(1)).toEqual(['n1@0/0', 'n2@1/1', '<b>new</b>@2/0']);
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 1 });
  });

  it('stores nothing when the placement cannot be made', async () => {
    await expect(insertNoteAtEndOfPositional('lost', 1, 99)).rejects.toBe(
      'error returned from database: FOREIGN KEY constraint failed',
    );
    expect(db.rows('SELECT id FROM notes WHERE content = $1', ['lost'])).toEqual([]);
  });
});

describe('insertNotesIntoPositional', () => {
  it('places the notes from the position on, moving the later ones down, in one batch', async () => {
    const notes = [
      { content: 'p1', indents: 1 },
      { content: 'p2', indents: 2 },
    ];
    await insertNotesIntoPositional(notes, 1, 1, 1);
    expect(outline(1)).toEqual(['n1@0/0', 'p1@1/1', 'p2@2/2', 'n2@3/1', 'n3@4/0']);
    expect(outline(2)).toEqual(['n3@0/0', 'n4@1/0']);
  });

  it('stores nothing when a part of it fails', async () => {
    const notes = [{ content: 'p1', indents: 0 }];
    await expect(insertNotesIntoPositional(notes, 1, 99, 0)).rejects.toThrow();
    expect(outline(1)).toEqual(['n1@0/0', 'n2@1/1', 'n3@2/0']);
    expect(db.rows("SELECT id FROM notes WHERE content = 'p1'")).toEqual([]);
  });
});

describe('storePositions', () => {
  it('stores a whole renumbering in one command and touches no other positional', async () => {
    // n1 dragged from the top to the bottom of positional 1.
    await storePositions(1, [
      { noteId: 2, position: 0, indents: 1 },
      { noteId: 3, position: 1, indents: 0 },
      { noteId: 1, position: 2, indents: 2 },
    ]);
    expect(outline(1)).toEqual(['n2@0/1', 'n3@1/0', 'n1@2/2']);
    expect(outline(2)).toEqual(['n3@0/0', 'n4@1/0']);
    expect(db.commands).toEqual({ execute: 1, select: 0, batch: 0 });
  });

  it('renumbers a 2,000-note outline in one command', async () => {
    db.run(`
      WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
      INSERT INTO notes (content, collection_id) SELECT 'm' || i, 1 FROM n;
      INSERT INTO positionals (name, collection_id) VALUES ('Long', 1);
      INSERT INTO positioned_notes SELECT 3, id, id - 6, 0 FROM notes WHERE id > 5;
    `);
    const order = db.rows<{ note_id: number }>(
      'SELECT note_id FROM positioned_notes WHERE positional_id = 3 ORDER BY position',
    );
    const moved = [...order.slice(1), order[0]!].map(({ note_id }, position) => ({
      noteId: note_id,
      position,
      indents: 0,
    }));
    await storePositions(3, moved);
    const stored = db.rows<{ note_id: number }>(
      'SELECT note_id FROM positioned_notes WHERE positional_id = 3 ORDER BY position',
    );
    expect(stored.map(({ note_id }) => note_id)).toEqual(moved.map(({ noteId }) => noteId));
    expect(
      db.rows('SELECT COUNT(DISTINCT position) AS n FROM positioned_notes WHERE positional_id = 3'),
    ).toEqual([{ n: 2000 }]);
    expect(db.commands.execute).toBe(1);
  });

  it('sends nothing it does not have to: an empty list changes nothing', async () => {
    await storePositions(1, []);
    expect(outline(1)).toEqual(['n1@0/0', 'n2@1/1', 'n3@2/0']);
  });
});

describe('deletePositional', () => {
  it('with notes deletes them from the collection and every positional, and the positional', async () => {
    await expect(deletePositional(1, true)).resolves.toMatchObject({ rowsAffected: 1 });
    expect(db.rows('SELECT content FROM notes ORDER BY id')).toEqual([
      { content: 'n4' },
      { content: 'n5' },
    ]);
    expect(db.rows('SELECT name FROM positionals')).toEqual([{ name: 'Second' }]);
    expect(outline(2)).toEqual(['n4@1/0']);
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 1 });
  });

  it('without notes deletes the positional and its placements only', async () => {
    await deletePositional(1, false);
    expect(db.rows('SELECT COUNT(*) AS n FROM notes')).toEqual([{ n: 5 }]);
    expect(db.rows('SELECT name FROM positionals')).toEqual([{ name: 'Second' }]);
    expect(outline(1)).toEqual([]);
  });

  it('deletes nothing at all when a part of it fails', async () => {
    // A trigger of the test's own makes the positional's deletion fail after its notes went.
    db.run(`CREATE TRIGGER refuse BEFORE DELETE ON positionals
            BEGIN SELECT RAISE(ABORT, 'positional kept'); END`);
    await expect(deletePositional(1, true)).rejects.toBe(
      'error returned from database: positional kept',
    );
    expect(db.rows('SELECT COUNT(*) AS n FROM notes')).toEqual([{ n: 5 }]);
    expect(outline(1)).toEqual(['n1@0/0', 'n2@1/1', 'n3@2/0']);
    expect(outline(2)).toEqual(['n3@0/0', 'n4@1/0']);
  });
});

describe('countPositionedNotes', () => {
  it.each([
    [1, 3],
    [2, 2],
    [99, 0],
  ])('positional %i holds %i notes', async (positionalId, count) => {
    await expect(countPositionedNotes(positionalId)).resolves.toBe(count);
  });
});
