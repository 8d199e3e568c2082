import { beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from '../shared/data/notes-db';
import type { FakeNotesDb } from '../shared/data/testing/fake-notes-db';
import { CopyAction } from '../shared/state/enums';
import { transferTargets, transferTitle } from './selection-targets';
import { transferNotes } from './selection-transfer';

vi.mock('../shared/data/notes-db', async () => {
  const { FakeNotesDb } = await import('../shared/data/testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;

// Selected in the order 7, 3, 5.
const picked = [7, 3, 5].map((id) => ({ id, content: `<b>n${id}</b>` }));

beforeEach(() => db.reset());

describe('transferNotes', () => {
  it('copies into a positional one after another, in selection order, one statement each', async () => {
    await transferNotes(CopyAction.CopyToPositional, picked, 9);
    // Each statement finds the note's position itself, after the positional's last.
    expect(db.sent.map(({ kind, values }) => [kind, values])).toEqual([
      ['execute', [9, 7]],
      ['execute', [9, 3]],
      ['execute', [9, 5]],
    ]);
  });

  it('copies to a collection as new notes with the same content, in selection order', async () => {
    await transferNotes(CopyAction.CopyToCollection, picked, 2);
    expect(db.statements()).toEqual(
      picked.map(({ content }) => [
        'INSERT INTO notes (content, collection_id) VALUES ($1, $2)',
        [content, 2],
      ]),
    );
  });

  it('cuts each note in a batch of its own: placements first, then the move; a failure does not stop the rest', async () => {
    db.respond = ({ query, values }) => {
      if (query.startsWith('UPDATE') && values[1] === 3) throw new Error('disk I/O error');
      return { rowsAffected: 1, lastInsertId: 0 };
    };
    await transferNotes(CopyAction.CutToCollection, picked, 2);
    const moved = db.sent.map(({ query, values }) => `${query.split(' ')[0]} ${values.join(',')}`);
    expect(moved).toEqual([
      'DELETE 7',
      'UPDATE 2,7',
      'DELETE 3',
      'UPDATE 2,3',
      'DELETE 5',
      'UPDATE 2,5',
    ]);
    expect(db.sent.every(({ kind }) => kind === 'batch')).toBe(true);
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
