import { holdPendingEdit } from '../lifecycle/pending-edits';
import { logFailure } from '../failures/log-failure';
import { isBlankMarkup } from './blank-markup';
import { UNSAVED_ID, type NoteEntry } from './note-entry';
import type { NoteHost } from './note-host';
import { NoteSaver } from './note-saver';
import { makingStep } from '../undo/entry-steps';
import type { UndoDirection } from '../undo/undo-keys';
import { newStep, renamedStep, StepLabel, type UndoStep } from '../undo/undo-step';

/** How long typing pauses before the text typed so far is stored. */
export const TYPING_PAUSE_MS = 700;

/** The note being edited: its entry and index as they are now (both may change meanwhile). */
export interface EditedNote {
  entry(): NoteEntry;
  index(): number;
  readonly host: NoteHost;
}

/**
 * The editing of one note. What is typed is stored as soon as typing pauses, so that a crash
 * loses at most the last moment of typing; leaving the note stores what is left, or drops the note
 * when it shows nothing. From taking the focus until leaving, a close of the window stores the
 * edit first.
 */
export class NoteEdit {
  readonly #note: EditedNote;
  readonly #saver: NoteSaver;
  #release: (() => void) | null = null;
  #pause: ReturnType<typeof setTimeout> | undefined;
  // One stay in the note is one step of the undo history: every store of the stay, and a drop at
  // its end, go into it.
  #stay: UndoStep | null = null;
  // The text the stay started from, and how many of the web view's text undos are left to redo:
  // while there are changes of its own, the note's Undo and Redo keys act on its text.
  #startContent = '';
  #textUndos = 0;

  /** `storedContent`: what the database holds for the note when it is shown. */
  constructor(note: EditedNote, storedContent: string) {
    this.#note = note;
    this.#saver = new NoteSaver(storedContent);
  }

  /** Whether the note is being edited: it took the focus, or was typed into, and is not left. */
  get active(): boolean {
    return this.#release !== null;
  }

  /** The note took the focus to be edited. */
  begin(): void {
    if (this.#release) return;
    this.#release = holdPendingEdit(() => this.leave());
    this.#stay = null;
    this.#startContent = this.#note.entry().content;
    this.#textUndos = 0;
  }

  /**
   * Whether Undo (or Redo) belongs to the note's own text: it was changed in this stay, or a text
   * undo of this stay is there to redo.
   */
  ownsTextKey(direction: UndoDirection): boolean {
    if (!this.active) return false;
    if (direction === 'redo') return this.#textUndos > 0;
    return this.#note.entry().content !== this.#startContent;
  }

  /**
   * Text was typed, or (`undone`) the web view's text undo or redo changed it. Typing again after
   * a close stored the edit (and did not happen) starts anew.
   */
  typed(undone?: UndoDirection): void {
    this.begin();
    if (undone === undefined) this.#textUndos = 0;
    else this.#textUndos = Math.max(0, this.#textUndos + (undone === 'undo' ? 1 : -1));
    clearTimeout(this.#pause);
    this.#pause = setTimeout(
      () => void this.#storeTyped().catch(logFailure('storing a typed note')),
      TYPING_PAUSE_MS,
    );
  }

  /** Stores the note, or drops it from the list (and the database) when it shows nothing. */
  async leave(): Promise<void> {
    this.#end();
    const entry = this.#note.entry();
    const index = this.#note.index();
    if (isBlankMarkup(entry.content)) await this.#drop(entry, index);
    else await this.#saver.store(entry, this.#note.host.saveTarget(), this.#step(entry));
  }

  /** Drops the whole note at once, whatever it holds (the Delete key). */
  async remove(): Promise<void> {
    this.#end();
    await this.#drop(this.#note.entry(), this.#note.index());
  }

  #end(): void {
    clearTimeout(this.#pause);
    this.#pause = undefined;
    this.#release?.();
    this.#release = null;
  }

  async #storeTyped(): Promise<void> {
    const entry = this.#note.entry();
    // A note typed empty is dropped when it is left, not while the user may still type into it.
    if (isBlankMarkup(entry.content)) return;
    await this.#saver.store(entry, this.#note.host.saveTarget(), this.#step(entry));
  }

  #step(entry: NoteEntry): UndoStep {
    this.#stay ??=
      makingStep(entry) ??
      newStep(entry.id === UNSAVED_ID ? StepLabel.newNote : StepLabel.editNote);
    return this.#stay;
  }

  /** Takes the note out of the list, and out of the database once a store under way is done. */
  async #drop(entry: NoteEntry, index: number): Promise<void> {
    await this.#saver.settled();
    const step = renamedStep(this.#step(entry), StepLabel.deleteNote);
    if (entry.id === UNSAVED_ID) await this.#note.host.deleteUnsavedNote(index, step);
    else await this.#note.host.deleteSavedNote(entry.id, index, step);
  }
}
