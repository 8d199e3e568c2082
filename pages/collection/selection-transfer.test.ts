import { describe, expect, it, vi } from 'vitest';
import { notesDb } from '../shared/data/notes-db';
import { useSqliteNotesDb } from '../shared/data/testing/sqlite-notes-db';
import { CopyAction } from '../shared/state/enums';
import { transferTargets, transferTitle } from './selection-targets';
import { transferNotes, transferStep } from './selection-transfer';

vi.mock('../shared/data/notes-db', async () => {
  const { SqliteNotesDb } = await import('../shared/data/testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

/**
 * Collection 2 ("Trip") holds notes 1 to 7 ("<b>n1</b>" …); positional 1 of it holds note 1, and
 * notes 3, 5 and 7 are placed in positional 2. Collection 3 ("Work") is the other target.
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name) VALUES ('Trip'), ('Work');
    INSERT INTO notes (content, collection_id, updated_at) VALUES
      ('<b>n1</b>', 2, '2024-05-01 10:00:00'), ('<b>n2</b>', 2, '2024-05-01 10:00:00'), ('<b>n3</b>', 2, '2024-05-01 10:00:00'), ('<b>n4</b>', 2, '2024-05-01 10:00:00'), ('<b>n5</b>', 2, '2024-05-01 10:00:00'), ('<b>n6</b>', 2, '2024-05-01 10:00:00'), ('<b>n7</b>', 2, '2024-05-01 10:00:00');
    INSERT INTO positionals (name, collection_id) VALUES ('Plan', 2), ('Other', 2);
    INSERT INTO positioned_notes VALUES (1, 1, 0, 0), (2, 3, 0, 0), (2, 5, 1, 0), (2, 7, 2, 0);
  `,
);

// Selected in the order 7, 3, 5.
const picked = [7, 3, 5].map((id) => ({ id, content: `<b>n${id}</b>` }));

const rows = <T>(query: string) => db.rows<T>(query);

describe('transferNotes', () => {
  it('copies into a positional one after another, in selection order, one statement each', async () => {
    await transferNotes(
      CopyAction.CopyToPositional,
      picked,
      1,
      transferStep(CopyAction.CopyToPositional),
    );
    expect(
      rows(
        'SELECT note_id, position, indents FROM positioned_notes WHERE positional_id = 1 ORDER BY position',
      ),
    ).toEqual([
      { note_id: 1, position: 0, indents: 0 },
      { note_id: 7, position: 1, indents: 0 },
      { note_id: 3, position: 2, indents: 0 },
      { note_id: 5, position: 3, indents: 0 },
    ]);
    expect(db.commands).toEqual({ execute: 3, select: 0, batch: 0 });
  });

  it('copies to a collection as new notes with the same content, in selection order', async () => {
    await transferNotes(
      CopyAction.CopyToCollection,
      picked,
      3,
      transferStep(CopyAction.CopyToCollection),
    );
    expect(rows('SELECT id, content FROM notes WHERE collection_id = 3 ORDER BY id')).toEqual([
      { id: 8, content: '<b>n7</b>' },
      { id: 9, content: '<b>n3</b>' },
      { id: 10, content: '<b>n5</b>' },
    ]);
    expect(rows('SELECT COUNT(*) n FROM notes WHERE collection_id = 2')).toEqual([{ n: 7 }]);
  });

  it('cuts each note in a batch of its own, placements with it; a failure does not stop the rest', async () => {
    db.run(`CREATE TRIGGER refuse_3 BEFORE UPDATE ON notes WHEN NEW.id = 3
            BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END`);
    await transferNotes(
      CopyAction.CutToCollection,
      picked,
      3,
      transferStep(CopyAction.CutToCollection),
    );
    expect(rows('SELECT id, collection_id FROM notes WHERE id IN (3, 5, 7) ORDER BY id')).toEqual([
      { id: 3, collection_id: 2 },
      { id: 5, collection_id: 3 },
      { id: 7, collection_id: 3 },
    ]);
    // The refused cut kept its placement: its batch was stored whole or not at all.
    expect(rows('SELECT note_id FROM positioned_notes WHERE positional_id = 2')).toEqual([
      { note_id: 3 },
    ]);
    expect(
      rows(
        "SELECT COUNT(*) n FROM notes WHERE id IN (5, 7) AND updated_at > '2024-05-01 10:00:00'",
      ),
    ).toEqual([{ n: 2 }]);
    expect(db.commands).toEqual({ execute: 0, select: 0, batch: 3 });
  });
});

describe('the dialog texts and targets', () => {
  it.each([
    [CopyAction.CopyToPositional, 3, 'Copy 3 notes to...'],
    [CopyAction.CopyToCollection, 1, 'Copy 1 notes to...'],
    [CopyAction.CutToCollection, 12, 'Cut 12 notes to...'],
  ])('action %i with %i notes: %j', (action, count, title) => {
    expect(transferTitle(action, count)).toBe(title);
  });

  it('offers every candidate but the one shown, in order', () => {
    const candidates = [
      { id: 1, name: 'Vellix' },
      { id: 2, name: 'Trip' },
      { id: 3, name: 'Work' },
    ];
    expect(transferTargets(candidates, 2)).toEqual([candidates[0], candidates[2]]);
    expect(transferTargets(candidates, null)).toEqual(candidates);
    expect(transferTargets([{ id: 2, name: 'Trip' }], 2)).toEqual([]);
  });
});
