import type { FocusMove } from '../state/enums';
import type { Theme } from '../state/themes';
import type { UndoStep } from '../undo/undo-step';
import type { NoteEntry } from './note-entry';
import type { SaveTarget } from './note-saver';

/**
 * What a note needs from the list it is shown in. The list hands the same object to each of its
 * notes, so a long list does not carry a set of properties per note.
 */
export interface NoteHost {
  /** Whether the notes can be edited (Free-Edit). */
  readonly editable: boolean;
  /** The theme an outline's notes are drawn in. */
  readonly theme: Theme | null;
  /** Whether the entry is drawn selected; read where the drawing follows changes of selection. */
  isSelected(entry: NoteEntry): boolean;
  /** Whether the entry is the note a search opened the page on, drawn ringed. */
  isFound(entry: NoteEntry): boolean;
  /** Where an unsaved note is stored, and the positional its indents are stored in. */
  saveTarget(): SaveTarget;
  forceFocusChange(index: number, reason: FocusMove, empty: boolean): void;
  moveNote(from: number, to: number): void;
  /** `step`: the step of the undo history the deletion (and the renumbering after it) joins. */
  deleteSavedNote(noteId: number, index: number, step: UndoStep): Promise<void>;
  deleteUnsavedNote(index: number, step: UndoStep): Promise<void>;
  /** Takes the stored note out of the positional shown; it stays in the collection. */
  removeFromPositional(entry: NoteEntry): Promise<void>;
  /** The user put the caret into a note: an earlier request to focus one is dropped. */
  focusTaken(): void;
}
