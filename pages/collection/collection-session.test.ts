import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { get } from 'svelte/store';
import type { JsonValue } from '../shared/bridge/wire';
import { notesDb } from '../shared/data/notes-db';
import type { FakeNotesDb, SentStatement } from '../shared/data/testing/fake-notes-db';
import { makeUnsavedEntry, UNSAVED_ID } from '../shared/note/note-entry';
import { FocusMove } from '../shared/state/enums';
import { setSortMenuPositionals } from '../shared/state/menus';
import { pageTitle } from '../shared/state/stores';
import {
  installFakeSettingsHost,
  type FakeSettingsHost,
} from '../shared/state/testing/fake-settings-host';
import { useFakeHost } from '../shared/testing/fake-host';
import { CollectionSession, type PageSurface } from './collection-session.svelte';

vi.mock('../shared/data/notes-db', async () => {
  const { FakeNotesDb } = await import('../shared/data/testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;

const NOTES_BY = 'SELECT *, 0 as isPositioned FROM notes WHERE collection_id = $1 ORDER BY ';
const POSITIONALS =
  'SELECT id, name, created_at, last_open FROM positionals WHERE collection_id = $1';
const POSITIONED = 'SELECT *, 1 as isPositioned FROM notes INNER JOIN positioned_notes';
const TOUCH =
  "UPDATE collections SET last_open = (datetime(CURRENT_TIMESTAMP, 'localtime')) WHERE id = $1";
const INSERT_NOTE = 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)';
const UNPLACE_NOTE = 'DELETE FROM positioned_notes WHERE positional_id = $1 AND note_id = $2';
const DELETE_NOTE = 'DELETE FROM notes WHERE id = $1';

const trip = { id: 4, name: 'Trip' };
const COLLECTION = 'SELECT * FROM collections WHERE id = $1';

// Notes of collection 4 in the order of date added; 11 and 12 were made in the same second.
const dateRows = [
  { id: 10, content: 'a', created_at: '2024-05-01 10:00:00', updated_at: '2024-05-03 10:00:00' },
  { id: 11, content: 'b', created_at: '2024-05-02 10:00:00', updated_at: '2024-05-02 10:00:00' },
  { id: 12, content: 'c', created_at: '2024-05-02 10:00:00', updated_at: '2024-05-04 10:00:00' },
].map((note) => ({ ...note, collection_id: 4, isPositioned: 0 }));

const positionalRows = [0, 1].map((position) => ({
  id: 20 + position,
  content: `p${position}`,
  created_at: '2024-05-01 10:00:00',
  updated_at: '2024-05-01 10:00:00',
  collection_id: 4,
  positional_id: 7,
  note_id: 20 + position,
  position,
  indents: position,
  isPositioned: 1,
}));

useFakeHost();
let settings: FakeSettingsHost;
let surface: { [K in keyof PageSurface]: ReturnType<typeof vi.fn> };

/** The collections table: collection 4 as stored. */
let collectionRows: { id: number; name: string }[] = [];

/** Answers selects from the tables above; inserts get ids from 101 on. */
function answerFromTables(): void {
  let lastId = 100;
  collectionRows = [{ ...trip }];
  db.respond = ({ kind, query, values }: SentStatement) => {
    if (kind === 'execute') return { rowsAffected: 1, lastInsertId: ++lastId };
    if (query === COLLECTION) return collectionRows.filter((row) => row.id === values[0]);
    if (query.startsWith(NOTES_BY)) return dateRows.map((row) => ({ ...row }));
    if (query === POSITIONALS) return [{ id: 7, name: 'Plan', created_at: '', last_open: null }];
    if (query.startsWith(POSITIONED)) return positionalRows.map((row) => ({ ...row }));
    return [];
  };
}

async function started(stored: Record<string, JsonValue> = {}): Promise<CollectionSession> {
  settings = installFakeSettingsHost(stored);
  const session = new CollectionSession(trip, surface as unknown as PageSurface);
  await session.start();
  return session;
}

/** Settings holding collection 4's view in theme 1; by default its positional "Plan" (id 7). */
const storedViews = (
  editModeId: number,
  viewCategoryId = 3,
  viewModeId = 7,
): Record<string, JsonValue> => ({
  'collection-views-4': { id: 4, name: 'Trip', editModeId, viewCategoryId, viewModeId, themeId: 1 },
});

/** The view record as the settings file holds it once every write has settled. */
async function storedView(): Promise<unknown> {
  await vi.waitFor(() => expect(settings.commands.at(-1)).toBe('save'));
  return settings.file()?.['collection-views-4'];
}

const ids = (session: CollectionSession) => session.notes.entries.map((note) => note.id);
const sentQueries = () => db.sent.map((statement) => statement.query);

beforeEach(() => {
  db.reset();
  answerFromTables();
  surface = { focusAppendInput: vi.fn(), scrollListToEnd: vi.fn() };
});

afterEach(() => {
  settings.uninstall();
  setSortMenuPositionals([]);
});

describe('building the page', () => {
  it('first open: Append, "Old to New", theme 1, the default record stored at once', async () => {
    const session = await started();
    expect([session.editMode.name, session.viewMode?.name, session.theme?.name]).toEqual([
      'Append',
      'Old to New',
      'Bulleted',
    ]);
    expect(get(pageTitle)).toBe('Trip');
    expect(ids(session)).toEqual([10, 11, 12]);
    expect(db.statements()).toContainEqual([TOUCH, [4]]);
    expect(db.statements()).toContainEqual([NOTES_BY + 'created_at', [4]]);
    expect(await storedView()).toEqual({
      id: 4,
      name: 'Trip',
      editModeId: 1,
      viewCategoryId: 1,
      viewModeId: 1,
      themeId: 1,
    });
  });

  it('a stored record naming a deleted positional opens "Old to New" and keeps its ids', async () => {
    const record = {
      id: 4,
      name: 'Trip',
      editModeId: 3,
      viewCategoryId: 3,
      viewModeId: 99,
      themeId: 3,
    };
    const session = await started({ 'collection-views-4': record });
    expect([session.editMode.name, session.viewMode?.name, session.theme?.name]).toEqual([
      'Read-Only',
      'Old to New',
      'Bubbly',
    ]);
    expect(await storedView()).toEqual(record);
  });

  it('a stored positional view loads the positional and lists the positionals', async () => {
    const session = await started(storedViews(2));
    expect(session.positionalView).toBe(true);
    expect(session.positionals.map((positional) => positional.name)).toEqual(['Plan']);
    expect(ids(session)).toEqual([20, 21]);
  });
});

describe('the collection opened', () => {
  it('is shown under its stored name, not the name it was opened with', async () => {
    // The page is opened again from the history after a rename: the target is the old record.
    collectionRows = [{ id: 4, name: 'Trip 2025' }];
    const session = await started();
    expect(session.gone).toBe(false);
    expect(session.collection).toEqual({ id: 4, name: 'Trip 2025' });
    expect(get(pageTitle)).toBe('Trip 2025');
    expect(ids(session)).toEqual([10, 11, 12]);
  });

  it('once deleted, is shown as gone: nothing is read for it, touched or stored', async () => {
    collectionRows = [];
    const session = await started(storedViews(2));
    expect(session.gone).toBe(true);
    expect(get(pageTitle)).toBe('This collection no longer exists.');
    // Any write the page would make has been answered by now.
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(sentQueries()).toEqual([COLLECTION]);
    expect(settings.commands.filter((command) => !command.startsWith('get'))).toEqual([]);
    expect(session.collectionView).toBeNull();
    expect(ids(session)).toEqual([]);
  });
});

describe('loading a stored view', () => {
  /**
   * Holds the answer to the listing of positionals back until `listPositionals` gives it;
   * `respond` answers as before.
   */
  function holdPositionals() {
    let listPositionals: (rows: unknown) => void = () => undefined;
    const respond = db.respond;
    db.respond = (statement) =>
      statement.query === POSITIONALS
        ? new Promise((resolve) => (listPositionals = resolve))
        : respond(statement);
    return { listPositionals: (rows: unknown) => listPositionals(rows), respond };
  }

  it('a date order asks for its notes while the positionals are still being listed', async () => {
    const { listPositionals } = holdPositionals();
    settings = installFakeSettingsHost({});
    const session = new CollectionSession(trip, surface as unknown as PageSurface);
    const starting = session.start();
    await vi.waitFor(() => expect(sentQueries()).toContain(NOTES_BY + 'created_at'));
    expect(session.viewMode).toBeNull();
    listPositionals([]);
    await starting;
    expect([session.viewMode?.name, ids(session)]).toEqual(['Old to New', [10, 11, 12]]);
  });

  it('a positional waits for the list of positionals, which names it', async () => {
    const { listPositionals, respond } = holdPositionals();
    settings = installFakeSettingsHost(storedViews(1));
    const session = new CollectionSession(trip, surface as unknown as PageSurface);
    const starting = session.start();
    await vi.waitFor(() => expect(sentQueries()).toContain(POSITIONALS));
    expect(sentQueries().some((query) => query.startsWith(POSITIONED))).toBe(false);
    listPositionals(respond({ kind: 'select', query: POSITIONALS } as SentStatement));
    await starting;
    expect([session.notes.isOutline, ids(session)]).toEqual([true, [20, 21]]);
  });
});

describe('changeViewMode', () => {
  it('between date orders re-sorts the held entries without reading the database', async () => {
    const session = await started();
    const [first] = session.notes.entries;
    db.reset();
    await session.changeViewMode(1, 2);
    expect(ids(session)).toEqual([11, 12, 10]);
    await session.changeViewMode(2, 4);
    expect(ids(session)).toEqual([12, 10, 11]);
    expect(db.sent).toEqual([]);
    expect(session.notes.entries).toContain(first);
    expect(await storedView()).toMatchObject({ viewCategoryId: 2, viewModeId: 4 });
  });

  it('to and from a positional loads the list, which starts without a selection', async () => {
    const session = await started();
    session.selection.toggle(session.notes.entries[0]!);
    await session.changeViewMode(3, 7);
    expect([ids(session), session.selection.size]).toEqual([[20, 21], 0]);
    await session.changeViewMode(1, 2);
    expect(ids(session)).toEqual([10, 11, 12]);
    expect(sentQueries().at(-1)).toBe(NOTES_BY + 'created_at DESC');
  });

  it('only the latest load fills the list when an earlier one answers last', async () => {
    const session = await started();
    let answerPositional: (rows: unknown) => void = () => undefined;
    db.respond = ({ query }) =>
      query.startsWith(POSITIONED)
        ? new Promise((resolve) => (answerPositional = resolve))
        : dateRows.slice(0, 1);
    const slow = session.changeViewMode(3, 7);
    await session.changeViewMode(1, 1);
    answerPositional(positionalRows);
    await slow;
    expect([session.viewMode?.name, ids(session)]).toEqual(['Old to New', [10]]);
  });
});

describe('changeEditMode', () => {
  it('to Append drops a lone unsaved entry and puts the focus in the append input', async () => {
    const session = await started();
    session.notes.showOnly(makeUnsavedEntry({ isPositioned: true, position: 0, indents: 0 }));
    await session.changeEditMode(1);
    expect(session.notes.entries).toEqual([]);
    expect(surface.focusAppendInput).toHaveBeenCalledOnce();
  });

  it.each([
    ['keeps a lone unsaved entry typed into', 'Typed again', 1],
    ['drops a lone unsaved entry holding leftover markup only', '<b></b>&nbsp;', 0],
  ])('to Append %s', async (_, content, kept) => {
    const session = await started(storedViews(2, 1, 1));
    const typed = makeUnsavedEntry({ isPositioned: false, position: 0, indents: 0 });
    typed.content = content;
    session.notes.showOnly(typed);
    await session.changeEditMode(1);
    expect(session.notes.entries).toHaveLength(kept);
  });

  it('to Read-Only clears the selection and stores the mode', async () => {
    const session = await started();
    session.selection.toggle(session.notes.entries[1]!);
    await session.changeEditMode(3);
    expect([session.selection.size, session.notes.entries[1]?.selected]).toEqual([0, false]);
    expect(await storedView()).toMatchObject({ editModeId: 3 });
  });
});

describe('appendNote', () => {
  it.each(['', '<br>', '<b></b>', '&nbsp; '])('adds nothing for the input %j', async (content) => {
    const session = await started();
    db.reset();
    await session.appendNote(content);
    expect(db.sent).toEqual([]);
  });

  it('in a positional view stores the note with its placement in one batch, reloads, then scrolls', async () => {
    const session = await started(storedViews(1));
    db.reset();
    answerFromTables();
    await session.appendNote('<b>new</b>');
    // The placement names the note the batch's first statement inserts; its position is found
    // by the statement itself (after the positional's last).
    expect(db.sent.slice(0, 2).map(({ kind, values }) => [kind, values])).toEqual([
      ['batch', ['<b>new</b>', 4]],
      ['batch', [7, { insertIdOf: 0 }]],
    ]);
    expect(sentQueries()[2]).toMatch(/^SELECT \*, 1 as isPositioned/);
    expect(surface.scrollListToEnd).toHaveBeenCalledOnce();
  });

  it('keeps the entries of unchanged notes; a changed note gets a new one; nothing stays selected', async () => {
    const session = await started();
    const before = [...session.notes.entries];
    session.selection.toggle(before[1]!);
    const respond = db.respond;
    db.respond = (statement) => {
      if (!statement.query.startsWith(NOTES_BY)) return respond(statement);
      const rows = dateRows.map((row) =>
        row.id === 12 ? { ...row, content: 'c, edited' } : { ...row },
      );
      return [...rows, { ...dateRows[0]!, id: 101, content: 'new' }];
    };
    await session.appendNote('new');
    expect(ids(session)).toEqual([10, 11, 12, 101]);
    expect(session.notes.entries.map((entry, index) => entry === before[index])).toEqual([
      true,
      true,
      false,
      false,
    ]);
    expect([
      session.selection.size,
      before[1]?.selected,
      session.notes.entries[2]?.content,
    ]).toEqual([0, false, 'c, edited']);
  });

  it('fails when the insert fails, so the input can give the text back', async () => {
    const session = await started();
    db.respond = () => Promise.reject('database is locked');
    await expect(session.appendNote('kept')).rejects.toBe('database is locked');
    expect(surface.scrollListToEnd).not.toHaveBeenCalled();
  });

  it('fails when the note and its placement cannot be stored together, so the text comes back', async () => {
    const session = await started(storedViews(1));
    db.reset();
    answerFromTables();
    const respond = db.respond;
    db.respond = (statement) =>
      statement.kind === 'batch' && statement.values[1]?.constructor === Object
        ? Promise.reject('disk I/O error')
        : respond(statement);
    await expect(session.appendNote('unplaced')).rejects.toBe('disk I/O error');
    // One batch: the host stores both statements or neither, so nothing is left to take back.
    expect(db.sent.map(({ kind, values }) => [kind, values])).toEqual([
      ['batch', ['unplaced', 4]],
      ['batch', [7, { insertIdOf: 0 }]],
    ]);
  });

  it('a note stored but not shown again is no failure: its text must not come back', async () => {
    const session = await started();
    const respond = db.respond;
    db.respond = (statement) =>
      statement.query.startsWith(NOTES_BY) ? Promise.reject('interrupted') : respond(statement);
    await expect(session.appendNote('stored')).resolves.toBeUndefined();
  });

  it('appends asked for while one is under way follow it, each stored after the one before', async () => {
    const session = await started(storedViews(1));
    db.reset();
    let placed = 2;
    let answerFirstInsert: (() => void) | null = null;
    db.respond = ({ kind, query, values }: SentStatement) => {
      const answer = { rowsAffected: 1, lastInsertId: 100 + placed };
      if (kind === 'batch' && values[0] === 'first' && !answerFirstInsert) {
        return new Promise((resolve) => (answerFirstInsert = () => resolve(answer)));
      }
      if (kind !== 'select') return answer;
      if (query.startsWith(POSITIONED)) {
        return Array.from({ length: ++placed }, (_, position) => ({
          ...positionalRows[0]!,
          id: 20 + position,
          note_id: 20 + position,
          position,
        }));
      }
      return [];
    };
    const first = session.appendNote('first');
    const second = session.appendNote('second');
    await vi.waitFor(() => expect(answerFirstInsert).not.toBeNull());
    // The second append waits for the first: nothing of it is sent yet.
    expect(db.sent.some(({ values }) => values[0] === 'second')).toBe(false);
    answerFirstInsert!();
    await Promise.all([first, second]);
    expect(db.sent.filter(({ kind }) => kind === 'batch').map(({ values }) => values)).toEqual([
      ['first', 4],
      [7, { insertIdOf: 0 }],
      ['second', 4],
      [7, { insertIdOf: 0 }],
    ]);
  });
});

describe('deleting notes', () => {
  it('in a positional view removes the placement, then the note, then the entry', async () => {
    const session = await started(storedViews(2));
    db.reset();
    await session.deleteSavedNote(20, 0);
    expect(db.statements()).toEqual([
      [UNPLACE_NOTE, [7, 20]],
      [DELETE_NOTE, [20]],
    ]);
    expect(ids(session)).toEqual([21]);
  });

  it('in Free-Edit the last entry stays as a new, empty entry, no longer naming the deleted note', async () => {
    const session = await started(storedViews(2, 1, 1));
    await session.deleteSavedNote(10, 0);
    await session.deleteSavedNote(11, 0);
    session.selection.toggle(session.notes.entries[0]!);
    await session.deleteSavedNote(12, 0);
    expect(session.notes.entries).toHaveLength(1);
    expect(session.notes.entries[0]).toMatchObject({
      id: UNSAVED_ID,
      content: '',
      isPositioned: false,
    });
    expect(session.selection.size).toBe(0);
  });

  it('an unsaved entry leaves the list; in Append mode the last one too', async () => {
    const session = await started();
    session.notes.insert(3, makeUnsavedEntry({ isPositioned: false, position: 3, indents: 0 }));
    await session.deleteUnsavedNote(3);
    await session.deleteUnsavedNote(0);
    expect(ids(session)).toEqual([10, 11, 12]);
  });
});

describe('focus and moves', () => {
  it('Enter on a note with text in an outline starts an unsaved note below at its depth', async () => {
    const session = await started(storedViews(2));
    session.forceFocusChange(1, FocusMove.Enter, false);
    expect(ids(session)).toEqual([20, 21, UNSAVED_ID]);
    expect(session.notes.entries[2]).toMatchObject({ indents: 1, position: 2, isPositioned: true });
    expect(session.focusNoteId).toBe(UNSAVED_ID);
  });

  it('Enter on the last note of a date view switches to Append', async () => {
    const session = await started(storedViews(2, 1, 1));
    session.forceFocusChange(1, FocusMove.Enter, false);
    expect([session.focusNoteId, session.editMode.name]).toEqual([12, 'Free-Edit']);
    session.forceFocusChange(2, FocusMove.Enter, false);
    await vi.waitFor(() => expect(surface.focusAppendInput).toHaveBeenCalled());
    expect(session.editMode.name).toBe('Append');
  });

  it('moveNote moves the entry and asks it to take the focus; out of range does nothing', async () => {
    const session = await started();
    session.moveNote(0, 1);
    expect([ids(session), session.focusNoteId]).toEqual([[11, 10, 12], 10]);
    session.focusTaken();
    session.moveNote(2, 3);
    expect([ids(session), session.focusNoteId]).toEqual([[11, 10, 12], null]);
  });
});

describe('followPositions', () => {
  it('gives moved outline entries their index and stores those of stored notes in one command', async () => {
    const session = await started(storedViews(2));
    session.forceFocusChange(0, FocusMove.Enter, false);
    db.reset();
    session.followPositions();
    session.moveNote(0, 2);
    session.followPositions();
    expect(session.notes.entries.map((entry) => [entry.id, entry.position])).toEqual([
      [UNSAVED_ID, 0],
      [21, 1],
      [20, 2],
    ]);
    // The new entry below 20 pushed 21 down; then 20 went to the end. The unsaved entry took
    // its places (1, then 0) without a write. Each change is one command: [note, position,
    // indents] of every stored note that moved.
    expect(db.sent.map(({ kind, values }) => [kind, values])).toEqual([
      ['execute', [7, '[[21,2,1]]']],
      ['execute', [7, '[[21,1,1],[20,2,0]]']],
    ]);
  });

  it('leaves the entries of a date view alone', async () => {
    const session = await started();
    db.reset();
    session.moveNote(0, 2);
    session.followPositions();
    expect([db.sent, session.notes.entries.map((entry) => entry.position)]).toEqual([
      [],
      [undefined, undefined, undefined],
    ]);
  });
});

describe('an empty outline in Free-Edit', () => {
  const emptyPositional = () => {
    const respond = db.respond;
    db.respond = (statement) => (statement.query.startsWith(POSITIONED) ? [] : respond(statement));
  };

  it('offers one unsaved note labelled as the first item and asks it to take the focus', async () => {
    emptyPositional();
    const session = await started(storedViews(2));
    expect(session.notes.entries).toHaveLength(1);
    expect(session.notes.entries[0]).toMatchObject({
      id: UNSAVED_ID,
      indents: 0,
      position: 0,
      label: 1,
    });
    expect(session.focusNoteId).toBe(UNSAVED_ID);
  });

  it('is offered the note when Free-Edit is chosen, not in Append or Read-Only', async () => {
    emptyPositional();
    const session = await started(storedViews(1));
    expect(session.notes.entries).toEqual([]);
    await session.changeEditMode(3);
    expect(session.notes.entries).toEqual([]);
    await session.changeEditMode(2);
    expect(ids(session)).toEqual([UNSAVED_ID]);
  });

  it('a date view with no notes is offered nothing', async () => {
    db.respond = () => [];
    const session = await started(storedViews(2, 1, 1));
    expect(session.notes.entries).toEqual([]);
  });
});

describe('selection of the page', () => {
  it('selectAll takes every note in list order, except in Read-Only', async () => {
    const session = await started();
    session.selection.toggle(session.notes.entries[2]!);
    session.selectAll();
    expect(session.selection.entries.map((entry) => entry.id)).toEqual([12, 10, 11]);
    session.selection.deselectAll();
    await session.changeEditMode(3);
    session.selectAll();
    expect(session.selection.size).toBe(0);
  });

  it('follows its notes through a move; removeEntries drops exactly the cut ones', async () => {
    const session = await started();
    session.selection.toggle(session.notes.entries[0]!);
    session.selection.toggle(session.notes.entries[2]!);
    session.moveNote(0, 1);
    // Now 11, 10, 12: the same two notes are still the selected ones.
    expect(session.notes.entries.map((entry) => Boolean(entry.selected))).toEqual([
      false,
      true,
      true,
    ]);
    session.removeEntries(session.selection.entries);
    expect([ids(session), session.selection.size]).toEqual([[11], 0]);
  });
});
