import { beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from '../data/notes-db';
import { fakeStampTime, type FakeNotesDb, type SentStatement } from '../data/testing/fake-notes-db';
import { makeUnsavedEntry, type NoteEntry } from './note-entry';
import { NoteSaver } from './note-saver';

vi.mock('../data/notes-db', async () => {
  const { FakeNotesDb } = await import('../data/testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;

/** What each statement sent did, by its kind and values rather than its text. */
function written(): unknown[][] {
  return db.sent.map(({ query, values }) => [statementKind(query), ...values]);
}

function statementKind(query: string): string {
  if (query.startsWith('INSERT INTO notes ')) return 'insert';
  if (query.startsWith('UPDATE notes ')) return 'update';
  if (query.startsWith('INSERT INTO positioned_notes ')) return 'place';
  if (query.startsWith('UPDATE positioned_notes ')) return 'move';
  if (query.startsWith('SELECT id, created_at, updated_at FROM notes ')) return 'stamp';
  return query;
}

const target = { collectionId: 4, positionalId: 9 };
const OLD = '2020-01-01 00:00:00';

function storedEntry(content: string): NoteEntry {
  return { id: 12, content, created_at: OLD, updated_at: OLD, isPositioned: false };
}

function unsavedEntry(content: string, isPositioned = false): NoteEntry {
  const entry = makeUnsavedEntry({ isPositioned, position: 2, indents: 1 });
  entry.content = content;
  return entry;
}

/** Holds back the answers to note inserts until `release`; `failNext` makes the next one fail. */
function holdInserts(): { release: () => void; failNext: () => void } {
  const waiting: (() => void)[] = [];
  const answer = db.respond;
  let fail = false;
  db.respond = (statement: SentStatement) => {
    if (statementKind(statement.query) !== 'insert') return answer(statement);
    const failing = fail;
    fail = false;
    return new Promise((resolve, reject) =>
      waiting.push(() =>
        failing ? reject('database is locked') : resolve(answer(statement) as unknown),
      ),
    );
  };
  return {
    release: () => waiting.splice(0).forEach((release) => release()),
    failNext: () => (fail = true),
  };
}

/** Waits until `count` statements have been sent. */
const sent = (count: number) => vi.waitFor(() => expect(db.sent).toHaveLength(count));

beforeEach(() => db.reset());

describe('NoteSaver', () => {
  it('writes a changed stored note and takes the modification time the database gave it', async () => {
    const entry = storedEntry('<b>new</b> text');
    await new NoteSaver('old text').store(entry, target);
    expect(written()).toEqual([['update', '<b>new</b> text', 12]]);
    expect([entry.created_at, entry.updated_at]).toEqual([OLD, fakeStampTime(1)]);
  });

  it('writes nothing for content the note already holds, however often it is stored', async () => {
    const entry = storedEntry('same');
    const saver = new NoteSaver('same');
    await saver.store(entry, target);
    await saver.store(entry, target);
    expect([written(), entry.updated_at]).toEqual([[], OLD]);

    entry.content = 'changed';
    await saver.store(entry, target);
    await saver.store(entry, target);
    expect(written()).toEqual([['update', 'changed', 12]]);
  });

  it('tries a failed update again on the next store', async () => {
    const entry = storedEntry('changed');
    const saver = new NoteSaver('before');
    db.respond = () => Promise.reject('database is locked');
    await expect(saver.store(entry, target)).rejects.toBe('database is locked');
    db.reset();
    await saver.store(entry, target);
    expect(written()).toEqual([['update', 'changed', 12]]);
  });

  it('inserts an unsaved note once when it is stored again before the insert answers', async () => {
    const inserts = holdInserts();
    const saver = new NoteSaver('');
    const entry = unsavedEntry('first');
    const first = saver.store(entry, target);
    await sent(1);
    entry.content = 'first and more';
    const second = saver.store(entry, target);
    const third = saver.store(entry, target);
    inserts.release();
    await Promise.all([first, second, third]);

    expect(written()).toEqual([
      ['insert', 'first', 4],
      ['update', 'first and more', 101],
    ]);
    expect(entry).toMatchObject({
      id: 101,
      collection_id: 4,
      created_at: fakeStampTime(1),
      updated_at: fakeStampTime(2),
    });
  });

  it('stores a positioned note with its placement, and moves the placement where the entry went meanwhile', async () => {
    const inserts = holdInserts();
    const entry = unsavedEntry('step', true);
    const stored = new NoteSaver('').store(entry, target);
    await sent(1);
    entry.position = 3;
    entry.indents = 2;
    inserts.release();
    await stored;
    expect(db.sent.map(({ kind }) => kind)).toEqual(['batch', 'batch', 'select', 'execute']);
    expect(written()).toEqual([
      ['insert', 'step', 4],
      ['place', 9, { insertIdOf: 0 }, 2, 1],
      ['stamp', 101],
      ['move', 3, 2, 9, 101],
    ]);
    expect(entry).toMatchObject({ id: 101, positional_id: 9, note_id: 101 });
  });

  it('stores a positioned note that stayed put with its placement alone', async () => {
    const entry = unsavedEntry('still', true);
    await new NoteSaver('').store(entry, target);
    expect(written()).toEqual([
      ['insert', 'still', 4],
      ['place', 9, { insertIdOf: 0 }, 2, 1],
      ['stamp', 101],
    ]);
  });

  it('inserts again after a failed insert, and settles in between', async () => {
    const inserts = holdInserts();
    const saver = new NoteSaver('');
    const entry = unsavedEntry('kept');
    inserts.failNext();
    const failed = saver.store(entry, target);
    await sent(1);
    inserts.release();
    await expect(failed).rejects.toBe('database is locked');
    await saver.settled();
    expect(entry.id).toBe(-1);

    const retried = saver.store(entry, target);
    await sent(2);
    inserts.release();
    await retried;
    expect(written()).toEqual([
      ['insert', 'kept', 4],
      ['insert', 'kept', 4],
    ]);
    expect(entry.id).toBe(101);
  });
});
