import { describe, expect, it } from 'vitest';
import { makeUnsavedEntry, takesFocusRequest, UNSAVED_ID, type NoteEntry } from './note-entry';

const stored = (id: number): NoteEntry => ({
  id,
  content: 'x',
  created_at: '2024-01-01 10:00:00',
  updated_at: '2024-01-01 10:00:00',
  isPositioned: 0,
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
