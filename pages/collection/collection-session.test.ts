import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { get } from 'svelte/store';
import type { JsonValue } from '../shared/bridge/wire';
import { notesDb } from '../shared/data/notes-db';
import { useSqliteNotesDb } from '../shared/data/testing/sqlite-notes-db';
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
import { notice } from '../shared/undo/undo-notice';
import { newStep, StepLabel } from '../shared/undo/undo-step';

const DELETE_STEP = newStep(StepLabel.deleteNote);
const DELETE_STEP_OF_TEST = newStep(StepLabel.deleteNote);

vi.mock('../shared/data/notes-db', async () => {
  const { SqliteNotesDb } = await import('../shared/data/testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

const trip = { id: 4, name: 'Trip' };

/**
 * Collection 4, "Trip", holds notes 10, 11 and 12, added in that order and last modified 12, 10,
 * 11: each of the four date orders lists them differently. Its positional "Plan" (7) holds 12,
 * then 10 indented below it. The seed collection has a note and a positional of its own.
 */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (id, name) VALUES (4, 'Trip');
    INSERT INTO notes (id, content, created_at, updated_at, collection_id) VALUES
      (1, 'elsewhere', '2024-04-01 10:00:00', '2024-04-01 10:00:00', 1),
      (10, 'a', '2024-05-01 10:00:00', '2024-05-03 10:00:00', 4),
      (11, 'b', '2024-05-02 10:00:00', '2024-05-02 10:00:00', 4),
      (12, 'c', '2024-05-02 10:00:30', '2024-05-04 10:00:00', 4);
    INSERT INTO positionals (id, name, collection_id) VALUES (7, 'Plan', 4), (8, 'Elsewhere', 1);
    INSERT INTO positioned_notes VALUES (7, 12, 0, 0), (7, 10, 1, 1), (8, 1, 0, 0);
  `,
);

useFakeHost();
let settings: FakeSettingsHost;
let surface: { [K in keyof PageSurface]: ReturnType<typeof vi.fn> };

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

/** The stored notes of collection 4 as [id, content], by id. */
const storedNotes = () =>
  db
    .rows<{ id: number; content: string }>(
      'SELECT id, content FROM notes WHERE collection_id = 4 ORDER BY id',
    )
    .map(({ id, content }) => [id, content]);

/** The placements of positional "Plan" as [note, position, indents], by position. */
const placements = () =>
  db
    .rows<{ note_id: number; position: number; indents: number }>(
      'SELECT note_id, position, indents FROM positioned_notes WHERE positional_id = 7 ORDER BY position',
    )
    .map(({ note_id, position, indents }) => [note_id, position, indents]);

const idOfNote = (content: string) =>
  db.rows<{ id: number }>('SELECT id FROM notes WHERE content = $1', [content])[0]?.id;

/** The commands sent to the database from now on, counted by kind. */
function countCommands() {
  const before = { ...db.commands };
  return () => ({
    execute: db.commands.execute - before.execute,
    select: db.commands.select - before.select,
    batch: db.commands.batch - before.batch,
  });
}

/**
 * Holds back every read naming `table` until `release` is called, then lets it run; `asked`
 * counts the reads held.
 */
function holdReadsOf(table: string) {
  const select = db.select.bind(db);
  const naming = new RegExp(`\\b${table}\\b`);
  let release: () => void = () => undefined;
  const released = new Promise<void>((resolve) => (release = resolve));
  const held = { asked: 0, release: () => release() };
  vi.spyOn(db, 'select').mockImplementation(async (query, values) => {
    if (naming.test(query)) {
      held.asked++;
      await released;
    }
    return select(query, values);
  });
  return held;
}

/** Lets every answer already on its way arrive. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

beforeEach(() => {
  surface = { focusAppendInput: vi.fn(), scrollListToEnd: vi.fn() };
});

afterEach(() => {
  settings.uninstall();
  setSortMenuPositionals([]);
  vi.restoreAllMocks();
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
    // By date added: no other order lists the notes so.
    expect(ids(session)).toEqual([10, 11, 12]);
    // Opening marks the collection as opened, and only it.
    expect(db.rows('SELECT id FROM collections WHERE last_open IS NOT NULL')).toEqual([{ id: 4 }]);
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
    expect([session.notes.isOutline, ids(session)]).toEqual([true, [12, 10]]);
    expect(session.notes.entries[1]).toMatchObject({ position: 1, indents: 1 });
  });
});

describe('the collection opened', () => {
  it('is shown under its stored name, not the name it was opened with', async () => {
    // The page is opened again from the history after a rename: the target is the old record.
    db.run("UPDATE collections SET name = 'Trip 2025' WHERE id = 4");
    const session = await started();
    expect(session.gone).toBe(false);
    expect(session.collection).toEqual({ id: 4, name: 'Trip 2025' });
    expect(get(pageTitle)).toBe('Trip 2025');
    expect(ids(session)).toEqual([10, 11, 12]);
  });

  it('once deleted, is shown as gone: nothing is read for it, touched or stored', async () => {
    db.run('DELETE FROM collections WHERE id = 4');
    const commands = countCommands();
    const session = await started(storedViews(2));
    expect(session.gone).toBe(true);
    expect(get(pageTitle)).toBe('This collection no longer exists.');
    // Any write the page would make has been answered by now.
    await settle();
    // The one read that found the collection missing.
    expect(commands()).toEqual({ execute: 0, select: 1, batch: 0 });
    expect(settings.commands.filter((command) => !command.startsWith('get'))).toEqual([]);
    expect(session.collectionView).toBeNull();
    expect(ids(session)).toEqual([]);
  });
});

describe('loading a stored view', () => {
  it('a date order asks for its notes while the positionals are still being listed', async () => {
    const listing = holdReadsOf('positionals');
    settings = installFakeSettingsHost({});
    const session = new CollectionSession(trip, surface as unknown as PageSurface);
    const starting = session.start();
    await vi.waitFor(() => expect(ids(session)).toEqual([10, 11, 12]));
    expect([listing.asked, session.viewMode]).toEqual([1, null]);
    listing.release();
    await starting;
    expect([session.viewMode?.name, ids(session)]).toEqual(['Old to New', [10, 11, 12]]);
  });

  it('a positional waits for the list of positionals, which names it', async () => {
    const listing = holdReadsOf('positionals');
    settings = installFakeSettingsHost(storedViews(1));
    const session = new CollectionSession(trip, surface as unknown as PageSurface);
    const starting = session.start();
    await vi.waitFor(() => expect(listing.asked).toBe(1));
    await settle();
    expect([session.notes.reads, ids(session)]).toEqual([0, []]);
    listing.release();
    await starting;
    expect([session.notes.isOutline, ids(session)]).toEqual([true, [12, 10]]);
  });
});

describe('changeViewMode', () => {
  it('between date orders re-sorts the held entries without reading the database', async () => {
    const session = await started();
    const [first] = session.notes.entries;
    const commands = countCommands();
    await session.changeViewMode(1, 2);
    expect(ids(session)).toEqual([12, 11, 10]);
    await session.changeViewMode(2, 4);
    expect(ids(session)).toEqual([12, 10, 11]);
    expect(commands()).toEqual({ execute: 0, select: 0, batch: 0 });
    expect(session.notes.entries).toContain(first);
    expect(await storedView()).toMatchObject({ viewCategoryId: 2, viewModeId: 4 });
  });

  it('to and from a positional loads the list, which starts without a selection', async () => {
    const session = await started();
    session.selection.toggle(session.notes.entries[0]!);
    await session.changeViewMode(3, 7);
    expect([ids(session), session.selection.size]).toEqual([[12, 10], 0]);
    await session.changeViewMode(1, 2);
    // Read again, in the order chosen: the outline held only two of the three notes.
    expect(ids(session)).toEqual([12, 11, 10]);
  });

  it('only the latest load fills the list when an earlier one answers last', async () => {
    const session = await started();
    const outline = holdReadsOf('positioned_notes');
    const slow = session.changeViewMode(3, 7);
    await session.changeViewMode(1, 1);
    outline.release();
    await slow;
    expect([outline.asked, session.viewMode?.name, ids(session)]).toEqual([
      1,
      'Old to New',
      [10, 11, 12],
    ]);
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
    const commands = countCommands();
    await session.appendNote(content);
    expect(commands()).toEqual({ execute: 0, select: 0, batch: 0 });
    expect(storedNotes()).toEqual([
      [10, 'a'],
      [11, 'b'],
      [12, 'c'],
    ]);
  });

  it('in a positional view stores the note with its placement in one batch, reloads, then scrolls', async () => {
    const session = await started(storedViews(1));
    let shownAtScroll: number[] = [];
    surface.scrollListToEnd.mockImplementation(() => (shownAtScroll = ids(session)));
    const commands = countCommands();
    await session.appendNote('<b>new</b>');
    const added = idOfNote('<b>new</b>');
    expect(storedNotes()).toContainEqual([added, '<b>new</b>']);
    // Placed after the positional's last note, at the top level.
    expect(placements()).toEqual([
      [12, 0, 0],
      [10, 1, 1],
      [added, 2, 0],
    ]);
    // The one read is the outline shown again.
    expect(commands()).toEqual({ execute: 0, select: 1, batch: 1 });
    expect(ids(session)).toEqual([12, 10, added]);
    expect(surface.scrollListToEnd).toHaveBeenCalledOnce();
    expect(shownAtScroll).toEqual([12, 10, added]);
  });

  it('keeps the entries of unchanged notes; a changed note gets a new one; nothing stays selected', async () => {
    const session = await started();
    const before = [...session.notes.entries];
    session.selection.toggle(before[1]!);
    db.run(
      "UPDATE notes SET content = 'c, edited', updated_at = '2024-05-05 10:00:00' WHERE id = 12",
    );
    await session.appendNote('new');
    expect(ids(session)).toEqual([10, 11, 12, idOfNote('new')]);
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
    db.run(`CREATE TRIGGER refuse BEFORE INSERT ON notes
            BEGIN SELECT RAISE(ABORT, 'database is locked'); END`);
    await expect(session.appendNote('kept')).rejects.toBe(
      'error returned from database: database is locked',
    );
    expect(idOfNote('kept')).toBeUndefined();
    expect(surface.scrollListToEnd).not.toHaveBeenCalled();
  });

  it('fails when the note and its placement cannot be stored together, so the text comes back', async () => {
    const session = await started(storedViews(1));
    db.run(`CREATE TRIGGER refuse BEFORE INSERT ON positioned_notes
            BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END`);
    const commands = countCommands();
    await expect(session.appendNote('unplaced')).rejects.toBe(
      'error returned from database: disk I/O error',
    );
    // One batch: the note went with its placement, so nothing is left to take back.
    expect(commands()).toEqual({ execute: 0, select: 0, batch: 1 });
    expect(idOfNote('unplaced')).toBeUndefined();
    expect(placements()).toEqual([
      [12, 0, 0],
      [10, 1, 1],
    ]);
  });

  it('a list that cannot be read says why until it is read', async () => {
    const session = await started();
    vi.spyOn(db, 'select').mockRejectedValueOnce('disk I/O error');
    await session.changeViewMode(3, 7);
    expect(session.readFailure).toBe('disk I/O error');
    await session.changeViewMode(3, 7);
    expect([session.readFailure, ids(session)]).toEqual([null, [12, 10]]);
  });

  it('a note stored but not shown again is no failure: its text must not come back', async () => {
    const session = await started();
    // The only read of an append to a date view is the list shown again.
    vi.spyOn(db, 'select').mockRejectedValueOnce('interrupted');
    await expect(session.appendNote('stored')).resolves.toBeUndefined();
    expect(idOfNote('stored')).toBeDefined();
  });

  it('appends asked for while one is under way follow it, each stored after the one before', async () => {
    const session = await started(storedViews(1));
    const batch = db.batch.bind(db);
    let answerFirst: (() => void) | null = null;
    vi.spyOn(db, 'batch').mockImplementationOnce(async (statements) => {
      await new Promise<void>((resolve) => (answerFirst = resolve));
      return batch(statements);
    });
    const first = session.appendNote('first');
    const second = session.appendNote('second');
    await vi.waitFor(() => expect(answerFirst).not.toBeNull());
    await settle();
    // The second append waits for the first: nothing of it is stored yet.
    expect(idOfNote('second')).toBeUndefined();
    answerFirst!();
    await Promise.all([first, second]);
    expect(idOfNote('first')).toBeLessThan(idOfNote('second')!);
    expect(placements()).toEqual([
      [12, 0, 0],
      [10, 1, 1],
      [idOfNote('first'), 2, 0],
      [idOfNote('second'), 3, 0],
    ]);
  });
});

describe('deleting notes', () => {
  it('in a positional view removes the placement, then the note, then the entry', async () => {
    const session = await started(storedViews(2));
    await session.deleteSavedNote(12, 0, DELETE_STEP);
    expect([storedNotes(), placements(), ids(session)]).toEqual([
      [
        [10, 'a'],
        [11, 'b'],
      ],
      [[10, 1, 1]],
      [10],
    ]);
    // A note that cannot be deleted has left the outline already, and keeps its entry.
    db.run(`CREATE TRIGGER refuse BEFORE DELETE ON notes
            BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END`);
    await expect(session.deleteSavedNote(10, 0, DELETE_STEP)).rejects.toMatch(/disk I\/O error/);
    expect([storedNotes(), placements(), ids(session)]).toEqual([
      [
        [10, 'a'],
        [11, 'b'],
      ],
      [],
      [10],
    ]);
  });

  it('in Free-Edit the last entry stays as a new, empty entry, no longer naming the deleted note', async () => {
    const session = await started(storedViews(2, 1, 1));
    await session.deleteSavedNote(10, 0, DELETE_STEP);
    await session.deleteSavedNote(11, 0, DELETE_STEP);
    session.selection.toggle(session.notes.entries[0]!);
    await session.deleteSavedNote(12, 0, DELETE_STEP);
    expect(storedNotes()).toEqual([]);
    expect(session.notes.entries).toHaveLength(1);
    expect(session.notes.entries[0]).toMatchObject({
      id: UNSAVED_ID,
      content: '',
      isPositioned: false,
    });
    expect(session.selection.size).toBe(0);
  });

  it('the notice names the other positionals the note was taken out of', async () => {
    db.run(`INSERT INTO positionals (id, name, collection_id) VALUES (9, 'Ideas', 4), (10, 'Trips', 4);
            INSERT INTO positioned_notes VALUES (10, 12, 0, 0), (9, 12, 0, 0), (9, 10, 1, 0);`);
    const session = await started(storedViews(2));
    await session.deleteSavedNote(12, 0, DELETE_STEP);
    expect(get(notice)).toMatchObject({
      text: 'Note deleted (also removed from “Ideas” and “Trips”)',
      undoable: true,
    });
    expect(db.rows('SELECT note_id FROM positioned_notes WHERE positional_id IN (9, 10)')).toEqual([
      { note_id: 10 },
    ]);
    // From a date view every positional holding it is named; one holding none names none.
    await session.changeViewMode(1, 1);
    await session.deleteSavedNote(10, 0, DELETE_STEP);
    expect(get(notice)?.text).toBe('Note deleted (also removed from “Plan” and “Ideas”)');
    await session.deleteSavedNote(11, 0, DELETE_STEP);
    expect(get(notice)?.text).toBe('Note deleted');
  });

  it('an unsaved entry leaves the list; in Append mode the last one too', async () => {
    const session = await started();
    session.notes.insert(3, makeUnsavedEntry({ isPositioned: false, position: 3, indents: 0 }));
    await session.deleteUnsavedNote(3, DELETE_STEP);
    await session.deleteUnsavedNote(0, DELETE_STEP);
    expect(ids(session)).toEqual([10, 11, 12]);
  });
});

describe('focus and moves', () => {
  it('Enter on a note with text in an outline starts an unsaved note below at its depth', async () => {
    const session = await started(storedViews(2));
    session.forceFocusChange(1, FocusMove.Enter, false);
    expect(ids(session)).toEqual([12, 10, UNSAVED_ID]);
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

  it('moveNote moves the entry and asks it to take the focus; past the end does nothing', async () => {
    const session = await started();
    session.moveNote(0, 'down');
    expect([ids(session), session.focusNoteId]).toEqual([[11, 10, 12], 10]);
    session.focusTaken();
    session.moveNote(2, 'down');
    expect([ids(session), session.focusNoteId]).toEqual([[11, 10, 12], null]);
  });
});

describe('followPositions', () => {
  it('gives moved outline entries their index and stores those of stored notes in one command', async () => {
    const session = await started(storedViews(2));
    session.forceFocusChange(0, FocusMove.Enter, false);
    const commands = countCommands();
    // The new entry below 12 pushes 10 down; the unsaved entry takes its place without a write.
    session.followPositions();
    await vi.waitFor(() =>
      expect(placements()).toEqual([
        [12, 0, 0],
        [10, 2, 1],
      ]),
    );
    expect(commands().execute).toBe(1);
    // Then 12 goes to the end: both stored notes move, in one command.
    session.dropNote(0, 2, false);
    session.followPositions();
    await vi.waitFor(() =>
      expect(placements()).toEqual([
        [10, 1, 1],
        [12, 2, 0],
      ]),
    );
    expect(commands()).toEqual({ execute: 2, select: 0, batch: 0 });
    expect(session.notes.entries.map((entry) => [entry.id, entry.position])).toEqual([
      [UNSAVED_ID, 0],
      [10, 1],
      [12, 2],
    ]);
  });

  it('stores the renumbering in the undo step of the change that caused it', async () => {
    const session = await started(storedViews(2));
    const stepsOf = () => db.steps.map(({ id, label }) => [label, id]);
    // Enter: the new entry's step, which its first store will use too.
    session.forceFocusChange(0, FocusMove.Enter, false);
    session.followPositions();
    await vi.waitFor(() => expect(db.steps).toHaveLength(1));
    const [[enterLabel, enterId]] = stepsOf() as [[string, string]];
    expect(enterLabel).toBe('New Note');
    session.dropNote(0, 2, false);
    session.followPositions();
    await vi.waitFor(() => expect(db.steps).toHaveLength(2));
    expect(stepsOf()[1]?.[0]).toBe('Move Note');
    expect(stepsOf()[1]?.[1]).not.toBe(enterId);
    // A renumbering nobody asked for (a list read with gaps) belongs to no step.
    db.steps = [];
    session.notes.entries[1]!.position = 7;
    session.followPositions();
    await settle();
    expect(db.steps).toEqual([]);
    // A deletion and the renumbering after it are one step.
    await session.deleteSavedNote(10, 1, DELETE_STEP_OF_TEST);
    session.followPositions();
    await vi.waitFor(() => expect(db.steps).toHaveLength(3));
    expect(new Set(db.steps.map(({ id }) => id))).toEqual(new Set([DELETE_STEP_OF_TEST.id]));
  });

  it('leaves the entries of a date view alone', async () => {
    const session = await started();
    const commands = countCommands();
    session.dropNote(0, 2, false);
    session.followPositions();
    await settle();
    expect([commands(), session.notes.entries.map((entry) => entry.position)]).toEqual([
      { execute: 0, select: 0, batch: 0 },
      [undefined, undefined, undefined],
    ]);
    expect(placements()).toEqual([
      [12, 0, 0],
      [10, 1, 1],
    ]);
  });
});

describe('an empty outline in Free-Edit', () => {
  beforeEach(() => db.run('DELETE FROM positioned_notes WHERE positional_id = 7'));

  it('offers one unsaved note labelled as the first item and asks it to take the focus', async () => {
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
    const session = await started(storedViews(1));
    expect(session.notes.entries).toEqual([]);
    await session.changeEditMode(3);
    expect(session.notes.entries).toEqual([]);
    await session.changeEditMode(2);
    expect(ids(session)).toEqual([UNSAVED_ID]);
  });

  it('a date view with no notes is offered nothing', async () => {
    db.run('DELETE FROM notes WHERE collection_id = 4');
    const session = await started(storedViews(2, 1, 1));
    expect([session.gone, session.notes.reads, session.notes.entries]).toEqual([false, 1, []]);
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
    session.moveNote(0, 'down');
    // Now 11, 10, 12: the same two notes are still the selected ones.
    expect(session.notes.entries.map((entry) => Boolean(entry.selected))).toEqual([
      false,
      true,
      true,
    ]);
    session.removeEntries(session.selection.entries, newStep(StepLabel.cutToCollection));
    expect([ids(session), session.selection.size]).toEqual([[11], 0]);
  });
});

describe('acting on the selected notes', () => {
  /** Positional "Ideas" (9) of Trip holds 12 and 11; Plan gets 11 two levels deep after 10. */
  const withIdeas = () =>
    db.run(`INSERT INTO positionals (id, name, collection_id) VALUES (9, 'Ideas', 4);
            INSERT INTO positioned_notes VALUES (9, 12, 0, 0), (9, 11, 1, 0), (7, 11, 2, 2);`);
  const entriesOf = (session: CollectionSession, noteIds: number[]) =>
    noteIds.map((id) => session.notes.entries.find((entry) => entry.id === id)!);
  const ideas = () =>
    db
      .rows<{ content: string; position: number; indents: number }>(
        `SELECT content, position, indents FROM positioned_notes JOIN notes ON notes.id = note_id
         WHERE positional_id = 9 ORDER BY position`,
      )
      .map(({ content, position, indents }) => `${content}@${position}/${indents}`);
  const stepLabels = () => [...new Set(db.steps.map(({ id, label }) => `${label} ${id}`))];

  it('removeFromPositional takes the notes out of the shown positional only, renumbering, as one step', async () => {
    withIdeas();
    const session = await started(storedViews(2));
    await session.removeFromPositional(entriesOf(session, [11, 12]));
    expect(ids(session)).toEqual([10]);
    session.followPositions();
    await vi.waitFor(() => expect(placements()).toEqual([[10, 0, 1]]));
    expect(storedNotes()).toEqual([
      [10, 'a'],
      [11, 'b'],
      [12, 'c'],
    ]);
    expect(ideas()).toEqual(['c@0/0', 'b@1/0']);
    expect(stepLabels()).toHaveLength(1);
    expect(stepLabels()[0]).toMatch(/^Remove from Positional /);
    expect(get(notice)).toMatchObject({ text: '2 notes removed from “Plan”', undoable: true });
  });

  it('removeFromPositional does nothing in a date view', async () => {
    withIdeas();
    const session = await started();
    const commands = countCommands();
    await session.removeFromPositional(entriesOf(session, [12]));
    expect([ids(session), commands()]).toEqual([[10, 11, 12], { execute: 0, select: 0, batch: 0 }]);
  });

  it('a refused removal is said, and the list shows the stored notes again', async () => {
    const session = await started(storedViews(2));
    db.run(`CREATE TRIGGER refuse BEFORE DELETE ON positioned_notes
            BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END`);
    await session.removeFromPositional(entriesOf(session, [12]));
    expect(ids(session)).toEqual([12, 10]);
    expect(get(notice)?.text).toMatch(/disk I\/O error/);
  });

  it('deleteNotes deletes the notes everywhere as one step and says how many', async () => {
    withIdeas();
    const session = await started();
    session.selection.selectAll(entriesOf(session, [12, 10]));
    await session.deleteNotes(session.selection.entries);
    expect([ids(session), session.selection.size]).toEqual([[11], 0]);
    expect(storedNotes()).toEqual([[11, 'b']]);
    expect([placements(), ideas()]).toEqual([[[11, 2, 2]], ['b@1/0']]);
    expect(stepLabels()).toHaveLength(1);
    expect(stepLabels()[0]).toMatch(/^Delete Selected Notes /);
    expect(get(notice)).toMatchObject({ text: '2 notes deleted', undoable: true });
  });

  it('duplicateToPositional makes new notes in list order at depths relative to the first, in one batch', async () => {
    withIdeas();
    const session = await started(storedViews(2));
    const commands = countCommands();
    // Selected from the bottom up; the outline is 12 (0), 10 (1), 11 (2).
    await session.duplicateToPositional(entriesOf(session, [11, 10]), { id: 9, name: 'Ideas' });
    expect(ideas()).toEqual(['c@0/0', 'b@1/0', 'a@2/0', 'b@3/1']);
    const copies = db.rows<{ id: number; content: string; collection_id: number }>(
      'SELECT id, content, collection_id FROM notes WHERE id > 12 ORDER BY id',
    );
    expect(copies.map(({ content, collection_id }) => [content, collection_id])).toEqual([
      ['a', 4],
      ['b', 4],
    ]);
    // The originals keep their places; the outline shown does not hold the copies.
    expect(placements()).toEqual([
      [12, 0, 0],
      [10, 1, 1],
      [11, 2, 2],
    ]);
    expect(commands()).toEqual({ execute: 0, select: 0, batch: 1 });
    expect(stepLabels()).toHaveLength(1);
    expect(stepLabels()[0]).toMatch(/^Duplicate to Positional /);
  });

  it('duplicateToPositional from a date view places every copy at the top level and shows it', async () => {
    db.run(`INSERT INTO positionals (id, name, collection_id) VALUES (9, 'Ideas', 4)`);
    const session = await started();
    await session.duplicateToPositional(entriesOf(session, [12, 10]), { id: 9, name: 'Ideas' });
    expect(ideas()).toEqual(['a@0/0', 'c@1/0']);
    expect(session.notes.entries.map((entry) => entry.content)).toEqual(['a', 'b', 'c', 'a', 'c']);
  });

  it('a duplicate that cannot be stored stores none of its notes', async () => {
    withIdeas();
    const session = await started(storedViews(2));
    db.run(`CREATE TRIGGER refuse BEFORE INSERT ON notes WHEN NEW.content = 'b'
            BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END`);
    await session.duplicateToPositional(entriesOf(session, [10, 11]), { id: 9, name: 'Ideas' });
    expect(ideas()).toEqual(['c@0/0', 'b@1/0']);
    expect(db.rows('SELECT id FROM notes WHERE id > 12')).toEqual([]);
    expect(get(notice)?.text).toMatch(/disk I\/O error/);
  });
});

describe('an outline longer than its first page', () => {
  /** "Plan" gains 250 notes after its two, at positions 2 to 251. */
  const lengthenPlan = () => {
    db.run(`WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 249)
      INSERT INTO notes (id, content, collection_id) SELECT 1000 + i, 'n' || i, 4 FROM n;
      INSERT INTO positioned_notes SELECT 7, id, id - 998, 0 FROM notes WHERE id >= 1000;`);
  };

  /** Holds back the outline's second page until the returned function is called. */
  function holdSecondPage() {
    const select = db.select.bind(db);
    let release: () => void = () => undefined;
    const released = new Promise<void>((resolve) => (release = resolve));
    vi.spyOn(db, 'select').mockImplementation(async (query, values) => {
      if (query.includes('(position, note_id) >')) await released;
      return select(query, values);
    });
    return () => release();
  }

  it('moves, Enter and Ctrl+A wait for the rest; then the whole outline is renumbered', async () => {
    lengthenPlan();
    const release = holdSecondPage();
    settings = installFakeSettingsHost(storedViews(2));
    const session = new CollectionSession(trip, surface as unknown as PageSurface);
    const starting = session.start();
    await vi.waitFor(() => expect(session.notes.entries).toHaveLength(100));
    expect(session.loading).toBe(true);

    session.moveNote(0, 'down');
    session.forceFocusChange(1, FocusMove.Enter, false);
    session.selectAll();
    session.followPositions();
    await settle();
    expect([ids(session).slice(0, 3), session.selection.size]).toEqual([[12, 10, 1000], 0]);
    const commands = countCommands();
    expect(commands().execute).toBe(0);

    release();
    await starting;
    await settle();
    expect(session.loading).toBe(false);
    // 10 moved first, then the new note below 12; every stored note placed at its index.
    expect(ids(session).slice(0, 4)).toEqual([10, 12, UNSAVED_ID, 1000]);
    expect(session.notes.entries).toHaveLength(253);
    expect(session.selection.size).toBe(253);
    await vi.waitFor(() =>
      expect(placements().slice(0, 4)).toEqual([
        [10, 0, 1],
        [12, 1, 0],
        [1000, 3, 0],
        [1001, 4, 0],
      ]),
    );
    expect(placements().at(-1)).toEqual([1249, 252, 0]);
  });
});

describe('branches and folds of an outline', () => {
  // "Plan" becomes 12, its child 10, then 11 at the top level.
  beforeEach(() => db.run('INSERT INTO positioned_notes VALUES (7, 11, 2, 0)'));

  const labels = () => db.steps.map(({ label }) => label);

  it('moves a branch whole past the next one, renumbered in one step', async () => {
    const session = await started(storedViews(2));
    session.moveBranch(0, 'down');
    session.followPositions();
    expect(ids(session)).toEqual([11, 12, 10]);
    await vi.waitFor(() =>
      expect(placements()).toEqual([
        [11, 0, 0],
        [12, 1, 0],
        [10, 2, 1],
      ]),
    );
    expect([labels(), session.focusNoteId]).toEqual([['Move Branch'], 12]);
    // A child cannot leave its parent by a branch move.
    session.moveBranch(2, 'up');
    expect(ids(session)).toEqual([11, 12, 10]);
  });

  it('indents and outdents a branch whole, and not past the top level', async () => {
    const session = await started(storedViews(2));
    session.shiftBranch(0, 1);
    await vi.waitFor(() =>
      expect(placements()).toEqual([
        [12, 0, 1],
        [10, 1, 2],
        [11, 2, 0],
      ]),
    );
    session.shiftBranch(0, -1);
    session.shiftBranch(0, -1);
    await vi.waitFor(() => expect(placements()[1]).toEqual([10, 1, 1]));
    expect(labels()).toEqual(['Indent Branch', 'Outdent Branch']);
  });

  it('a fold hides the branch, is stored, and is there again in a new page', async () => {
    const session = await started(storedViews(2));
    session.toggleFold(0);
    expect(session.shown.shown.map((entry) => entry.id)).toEqual([12, 11]);
    await vi.waitFor(() => expect(settings.file()?.['positional-folds-7']).toEqual([12]));
    // Folding changes nothing stored in the outline.
    expect(placements()).toEqual([
      [12, 0, 0],
      [10, 1, 1],
      [11, 2, 0],
    ]);
    const again = new CollectionSession(trip, surface as unknown as PageSurface);
    await again.start();
    await vi.waitFor(() => expect(again.shown.shown.map((entry) => entry.id)).toEqual([12, 11]));
    // A note without a branch has nothing to fold.
    again.toggleFold(2);
    expect(again.folds.folded).toEqual(new Set([12]));
  });

  it('Enter on a folded note starts the new note after what it hides', async () => {
    const session = await started(storedViews(2));
    session.toggleFold(0);
    session.forceFocusChange(0, FocusMove.Enter, false);
    expect(ids(session)).toEqual([12, 10, UNSAVED_ID, 11]);
    expect(session.notes.entries[2]).toMatchObject({ indents: 0, position: 2 });
    // The arrows pass over the hidden note.
    session.forceFocusChange(0, FocusMove.ArrowDown, false);
    expect(session.focusNoteId).toBe(UNSAVED_ID);
  });

  it('selecting a folded note takes what it hides; focusing a hidden note unfolds it', async () => {
    const session = await started(storedViews(2));
    session.toggleFold(0);
    session.toggleSelected(0);
    expect([session.selection.entries.map((entry) => entry.id), session.hiddenSelected]).toEqual([
      [12, 10],
      1,
    ]);
    session.toggleSelected(0);
    session.selectRange(2);
    session.selectRange(0);
    expect(session.selection.entries.map((entry) => entry.id).sort()).toEqual([10, 11, 12]);
    session.requestFocus(session.notes.entries[1]);
    expect(session.shown.shown.map((entry) => entry.id)).toEqual([12, 10, 11]);
  });
});
