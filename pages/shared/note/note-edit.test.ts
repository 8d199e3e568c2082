import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from '../data/notes-db';
import type { FakeNotesDb, SentStatement } from '../data/testing/fake-notes-db';
import { flushPendingEdits } from '../lifecycle/pending-edits';
import { makeUnsavedEntry, UNSAVED_ID, type NoteEntry } from './note-entry';
import { NoteEdit, TYPING_PAUSE_MS } from './note-edit';
import type { NoteHost } from './note-host';
import { recordMakingStep } from '../undo/entry-steps';
import { newStep, StepLabel } from '../undo/undo-step';

vi.mock('../data/notes-db', async () => {
  const { FakeNotesDb } = await import('../data/testing/fake-notes-db');
  return { notesDb: new FakeNotesDb() };
});

const db = notesDb as unknown as FakeNotesDb;

const DELETE_STEP = expect.objectContaining({ label: 'Delete Note' });

/** What each statement sent did, by its kind and values rather than its text. */
const written = () =>
  db.sent.map(({ query, values }) => [query.split(' ').slice(0, 2).join(' '), ...values]);

const host = {
  editable: true,
  theme: null,
  hasSelection: false,
  isSelected: () => false,
  isFound: () => false,
  saveTarget: () => ({ collectionId: 4, positionalId: 9 }),
  forceFocusChange: vi.fn(),
  moveNote: vi.fn(),
  moveBranch: vi.fn(),
  shiftBranch: vi.fn(),
  toggleFold: vi.fn(),
  deleteSavedNote: vi.fn(async () => undefined),
  deleteUnsavedNote: vi.fn(async () => undefined),
  removeFromPositional: vi.fn(async () => undefined),
  pasteOutline: vi.fn(),
  focusTaken: vi.fn(),
} satisfies NoteHost;

/** An edit of `entry`, shown at index 3 while the database held `stored`. */
function editOf(entry: NoteEntry, stored = entry.content): NoteEdit {
  return new NoteEdit({ entry: () => entry, index: () => 3, host }, stored);
}

const storedNote = (content: string): NoteEntry => ({
  id: 12,
  content,
  created_at: '2020-01-01 00:00:00',
  updated_at: '2020-01-01 00:00:00',
  isPositioned: false,
});

/** Types `content` into the note: the note's content follows, and the edit hears of it. */
function type(edit: NoteEdit, entry: NoteEntry, content: string): void {
  entry.content = content;
  edit.typed();
}

beforeEach(() => {
  vi.useFakeTimers();
  db.reset();
  vi.clearAllMocks();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('NoteEdit', () => {
  it('stores what is typed once typing pauses, not while keys keep coming', async () => {
    const entry = storedNote('Alpha');
    const edit = editOf(entry);
    edit.begin();
    type(edit, entry, 'Alpha and');
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS - 1);
    type(edit, entry, 'Alpha and more');
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS - 1);
    expect(db.sent).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(written()).toEqual([['UPDATE notes', 'Alpha and more', 12]]);
    expect(edit.active).toBe(true);
    await edit.leave();
    expect(db.sent).toHaveLength(1);
  });

  it('inserts a new note once as it is typed, updates it after, and stores nothing more on leaving', async () => {
    const entry = makeUnsavedEntry({ isPositioned: false, position: 0, indents: 0 });
    const edit = editOf(entry);
    edit.begin();
    type(edit, entry, 'N');
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
    type(edit, entry, 'New');
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
    await edit.leave();
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
    expect(written()).toEqual([
      ['INSERT INTO', 'N', 4],
      ['UPDATE notes', 'New', 101],
    ]);
    expect(entry.id).toBe(101);
  });

  it('leaving a note that was only looked at stores nothing', async () => {
    const edit = editOf(storedNote('<b>Unchanged</b>'));
    edit.begin();
    await edit.leave();
    expect([db.sent, host.deleteSavedNote.mock.calls]).toEqual([[], []]);
  });

  it('leaving before typing pauses stores at once, and only once', async () => {
    const entry = storedNote('Draft');
    const edit = editOf(entry);
    type(edit, entry, 'Draft done');
    await edit.leave();
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS * 2);
    expect(written()).toEqual([['UPDATE notes', 'Draft done', 12]]);
  });

  it.each(['', '<br>', '<b></b>', '&nbsp; ', '<div><br></div>'])(
    'a note typed down to %j is not stored while typing, and is dropped when left',
    async (blank) => {
      const entry = storedNote('Gone soon');
      const edit = editOf(entry);
      type(edit, entry, blank);
      await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
      expect(db.sent).toEqual([]);
      await edit.leave();
      expect(db.sent).toEqual([]);
      expect(host.deleteSavedNote).toHaveBeenCalledWith(12, 3, DELETE_STEP);
    },
  );

  it('an unsaved entry left blank leaves the list without touching the database', async () => {
    const entry = makeUnsavedEntry({ isPositioned: true, position: 3, indents: 0 });
    const edit = editOf(entry);
    edit.begin();
    await edit.leave();
    expect([db.sent, host.deleteUnsavedNote.mock.calls]).toEqual([[], [[3, DELETE_STEP]]]);
  });

  it('a close stores the edit under way at once; typing after it starts a new edit', async () => {
    const entry = storedNote('Before');
    const edit = editOf(entry);
    type(edit, entry, 'Before closing');
    await flushPendingEdits();
    expect(written()).toEqual([['UPDATE notes', 'Before closing', 12]]);
    expect(edit.active).toBe(false);

    type(edit, entry, 'Before closing, and after');
    expect(edit.active).toBe(true);
    await flushPendingEdits();
    await flushPendingEdits();
    expect(db.sent).toHaveLength(2);
  });

  it('Delete waits for the insert under way and deletes the note it made', async () => {
    const answer = db.respond;
    let answerInsert = () => undefined as void;
    db.respond = (statement: SentStatement) =>
      statement.query.startsWith('INSERT')
        ? new Promise((resolve) => (answerInsert = () => resolve(answer(statement))))
        : answer(statement);
    const entry = makeUnsavedEntry({ isPositioned: false, position: 0, indents: 0 });
    const edit = editOf(entry);
    type(edit, entry, 'Short-lived');
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
    const removed = edit.remove();
    await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
    expect([entry.id, host.deleteUnsavedNote.mock.calls]).toEqual([UNSAVED_ID, []]);
    answerInsert();
    await removed;
    expect(host.deleteSavedNote).toHaveBeenCalledWith(101, 3, DELETE_STEP);
    expect(host.deleteUnsavedNote).not.toHaveBeenCalled();
  });

  describe('undo steps', () => {
    /** The step each statement went with: its label, and which stay's id (counted from 0). */
    function stepsSent(): [string, number][] {
      const ids: string[] = [];
      return db.sent.map(({ step }) => {
        if (!step) return ['none', -1];
        if (!ids.includes(step.id)) ids.push(step.id);
        return [step.label, ids.indexOf(step.id)];
      });
    }

    it('every store of one stay in a note is one step; the next stay is another', async () => {
      const entry = storedNote('Alpha');
      const edit = editOf(entry);
      edit.begin();
      type(edit, entry, 'Alpha 1');
      await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
      type(edit, entry, 'Alpha 12');
      await edit.leave();
      edit.begin();
      type(edit, entry, 'Alpha 123');
      await edit.leave();
      expect(stepsSent()).toEqual([
        ['Edit Note', 0],
        ['Edit Note', 0],
        ['Edit Note', 1],
      ]);
    });

    it('a new note is a "New Note" step, and the step that made its entry when there is one', async () => {
      const made = makeUnsavedEntry({ isPositioned: false, position: 0, indents: 0 });
      const making = newStep(StepLabel.newNote);
      recordMakingStep(made, making);
      const edit = editOf(made);
      edit.begin();
      type(edit, made, 'Typed');
      await edit.leave();
      expect(db.sent.map(({ step }) => step)).toEqual([making]);

      db.reset();
      const plain = makeUnsavedEntry({ isPositioned: false, position: 0, indents: 0 });
      const other = editOf(plain);
      other.begin();
      type(other, plain, 'Also');
      await other.leave();
      expect(stepsSent()).toEqual([['New Note', 0]]);
      expect(db.sent[0]?.step?.id).not.toBe(making.id);
    });

    it('a note emptied and dropped on leaving is deleted in the step of its stay', async () => {
      const entry = storedNote('Alpha');
      const edit = editOf(entry);
      edit.begin();
      type(edit, entry, 'Alph');
      await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS);
      type(edit, entry, '');
      await edit.leave();
      const [stored] = db.sent;
      expect(host.deleteSavedNote).toHaveBeenCalledWith(12, 3, {
        id: stored?.step?.id,
        label: 'Delete Note',
      });
    });

    it("Undo belongs to the note's text while the stay changed it; Redo while a text undo is left", () => {
      const entry = storedNote('Alpha');
      const edit = editOf(entry);
      expect([edit.ownsTextKey('undo'), edit.ownsTextKey('redo')]).toEqual([false, false]);
      edit.begin();
      expect(edit.ownsTextKey('undo')).toBe(false);
      type(edit, entry, 'Alpha!');
      expect([edit.ownsTextKey('undo'), edit.ownsTextKey('redo')]).toEqual([true, false]);
      entry.content = 'Alpha';
      edit.typed('undo');
      expect([edit.ownsTextKey('undo'), edit.ownsTextKey('redo')]).toEqual([false, true]);
      entry.content = 'Alpha!';
      edit.typed('redo');
      expect([edit.ownsTextKey('undo'), edit.ownsTextKey('redo')]).toEqual([true, false]);
      edit.typed('undo');
      type(edit, entry, 'Alpha?');
      expect(edit.ownsTextKey('redo')).toBe(false);
    });
  });
});
