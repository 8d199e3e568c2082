import { describe, expect, it } from 'vitest';
import type { DateViewNote, PositionedNoteRow } from '../data/rows';
import {
  entryFromRow,
  makeUnsavedEntry,
  showsRow,
  takesFocusRequest,
  UNSAVED_ID,
  type NoteEntry,
} from './note-entry';
import { depthChanges } from './list-entry.svelte';

const stored = (id: number): NoteEntry => ({
  id,
  content: 'x',
  created_at: '2024-01-01 10:00:00',
  updated_at: '2024-01-01 10:00:00',
  isPositioned: false,
});

const place = { isPositioned: true, position: 0, indents: 0 };

describe('makeUnsavedEntry', () => {
  it('makes an empty entry without id or dates at its place', () => {
    expect(
      makeUnsavedEntry({ isPositioned: true, position: 3, indents: 2, label: 1 }),
    ).toMatchObject({
      id: UNSAVED_ID,
      content: '',
      created_at: '',
      updated_at: '',
      isPositioned: true,
      position: 3,
      indents: 2,
      label: 1,
      selected: false,
    });
  });
});

describe('takesFocusRequest', () => {
  it('takes a request for its own id only', () => {
    expect([
      takesFocusRequest(7, stored(7)),
      takesFocusRequest(8, stored(7)),
      takesFocusRequest(null, stored(7)),
      takesFocusRequest(UNSAVED_ID, stored(7)),
    ]).toEqual([true, false, false, false]);
  });

  it('gives a request for an unsaved entry to the newest one while several wait', () => {
    const older = makeUnsavedEntry(place);
    const newer = makeUnsavedEntry(place);
    expect([takesFocusRequest(UNSAVED_ID, older), takesFocusRequest(UNSAVED_ID, newer)]).toEqual([
      false,
      true,
    ]);
  });

  it('lets an entry whose insert answered take requests for its new id', () => {
    const entry = makeUnsavedEntry(place);
    makeUnsavedEntry(place);
    entry.id = 42;
    expect(takesFocusRequest(42, entry)).toBe(true);
  });
});

describe('showsRow', () => {
  const dated: DateViewNote = {
    id: 3,
    content: '<b>x</b>',
    created_at: '2024-01-01 10:00:00',
    updated_at: '2024-01-02 10:00:00',
    collection_id: 4,
    isPositioned: 0,
  };
  const placed: PositionedNoteRow = {
    ...dated,
    isPositioned: 1,
    positional_id: 7,
    note_id: 3,
    position: 2,
    indents: 1,
  };

  it.each([
    ['the same date row', dated, {}, true],
    ['the same outline row', placed, {}, true],
    ['new content', dated, { content: '<b>y</b>' }, false],
    ['a new change date', dated, { updated_at: '2024-01-03 10:00:00' }, false],
    ['another note', dated, { id: 4 }, false],
    ['another place', placed, { position: 3 }, false],
    ['another depth', placed, { indents: 0 }, false],
    ['another positional', placed, { positional_id: 8 }, false],
  ] as const)('%s: %j', (_name, row, change, expected) => {
    const entry = entryFromRow(row);
    expect(showsRow(entry, { ...row, ...change } as DateViewNote | PositionedNoteRow)).toBe(
      expected,
    );
  });

  it("makes the row's 0 or 1 the entry's false or true", () => {
    expect([entryFromRow(dated).isPositioned, entryFromRow(placed).isPositioned]).toEqual([
      false,
      true,
    ]);
  });

  it('an outline entry does not stand for the date row of its note, nor the reverse', () => {
    expect([showsRow(entryFromRow(placed), dated), showsRow(entryFromRow(dated), placed)]).toEqual([
      false,
      false,
    ]);
  });
});

describe('depth changes of entries', () => {
  it('each change of an entry’s depth counts once; setting the same depth does not count', () => {
    const entry = makeUnsavedEntry(place);
    const before = depthChanges.count;
    entry.indents = 1;
    entry.indents = 1;
    entry.indents = 2;
    expect([entry.indents, depthChanges.count - before]).toEqual([2, 2]);
  });
});
