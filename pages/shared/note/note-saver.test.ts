import { beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from '../data/notes-db';
import type { FakeNotesDb, SentStatement } from '../data/testing/fake-notes-db';
import { makeUnsavedEntry, type NoteEntry } from './note-entry';
import { NoteSaver } from './note-saver';

vi.mock('../data/notes-db', async () => {
  const { FakeNotesDb } = await import('../data/testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;

const INSERT_NOTE = 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)';
const UPDATE_NOTE =
  "UPDATE notes SET content = $1, updated_at = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $2";
const PLACE_NOTE =
  'INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ($1, $2, $3, $4)';

const target = { collectionId: 4, positionalId: 9 };

/** Holds back the answers to note inserts until `release` is called. */
function holdInserts(): { release: () => void; failNext: () => void } {
  const waiting: (() => void)[] = [];
  let fail = false;
  let lastId = 70;
  db.respond = (statement: SentStatement) => {
    if (statement.query !== INSERT_NOTE) return { rowsAffected: 1, lastInsertId: 0 };
    const failing = fail;
    fail = false;
    return new Promise((resolve, reject) =>
      waiting.push(() =>
        failing
          ? reject('database is locked')
          : resolve({ rowsAffected: 1, lastInsertId: ++lastId }),
      ),
    );
  };
  return {
    release: () => waiting.splice(0).forEach((answer) => answer()),
    failNext: () => (fail = true),
  };
}

beforeEach(() => db.reset());

describe('NoteSaver', () => {
  it('updates a stored note with its content', async () => {
    const stored: NoteEntry = {
      id: 12,
      content: '<b>x</b>',
      created_at: 'a',
      updated_at: 'a',
      isPositioned: 0,
    };
    await new NoteSaver().store(stored, target);
    expect(db.statements()).toEqual([[UPDATE_NOTE, ['<b>x</b>', 12]]]);
  });

  it('inserts an unsaved note once when it is left again before the insert answers', async () => {
    const inserts = holdInserts();
    const saver = new NoteSaver();
    const entry = makeUnsavedEntry({ isPositioned: false, position: 0, indents: 0 });
    entry.content = 'first';
    const first = saver.store(entry, target);
    entry.content = 'first and more';
    const second = saver.store(entry, target);
    await Promise.resolve();
    inserts.release();
    await Promise.all([first, second]);

    expect(entry.id).toBe(71);
    expect(db.statements()).toEqual([
      [INSERT_NOTE, ['first', 4]],
      [UPDATE_NOTE, ['first and more', 71]],
    ]);
  });

  it('places a positioned note where the entry is when its insert answers', async () => {
    const inserts = holdInserts();
    const entry = makeUnsavedEntry({ isPositioned: true, position: 2, indents: 1 });
    entry.content = 'step';
    const stored = new NoteSaver().store(entry, target);
    entry.position = 3;
    entry.indents = 2;
    inserts.release();
    await stored;
    expect(db.statements()).toEqual([
      [INSERT_NOTE, ['step', 4]],
      [PLACE_NOTE, [9, 71, 3, 2]],
    ]);
  });

  it('inserts again after a failed insert, and settles in between', async () => {
    const inserts = holdInserts();
    const saver = new NoteSaver();
    const entry = makeUnsavedEntry({ isPositioned: false, position: 0, indents: 0 });
    entry.content = 'kept';
    inserts.failNext();
    const failed = saver.store(entry, target);
    inserts.release();
    await expect(failed).rejects.toBe('database is locked');
    await saver.settled();
    expect(entry.id).toBe(-1);

    const retried = saver.store(entry, target);
    await Promise.resolve();
    inserts.release();
    await retried;
    expect(db.statements()).toEqual([
      [INSERT_NOTE, ['kept', 4]],
      [INSERT_NOTE, ['kept', 4]],
    ]);
    expect(entry.id).toBe(71);
  });
});
