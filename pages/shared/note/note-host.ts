import type { FocusMove } from '../state/enums';
import type { Theme } from '../state/themes';
import type { UndoStep } from '../undo/undo-step';
import type { NoteEntry } from './note-entry';
import type { PastedLine } from './outline-paste';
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
  /** Whether any note of the list is selected. */
  readonly hasSelection: boolean;
  /** Whether the entry is drawn selected; read where the drawing follows changes of selection. */
  isSelected(entry: NoteEntry): boolean;
  /** Whether the entry is the note a search opened the page on, drawn ringed. */
  isFound(entry: NoteEntry): boolean;
  /** Where an unsaved note is stored, and the positional its indents are stored in. */
  saveTarget(): SaveTarget;
  /** `holder`: the focus goes to the holder of the note it reaches, not into its text. */
  forceFocusChange(index: number, reason: FocusMove, empty: boolean, holder?: boolean): void;
  /** Moves the note at `index` past the note shown above or below it. */
  moveNote(index: number, direction: 'up' | 'down'): void;
  /** Moves the note at `index` with its branch past the branch before or after it. */
  moveBranch(index: number, direction: 'up' | 'down'): void;
  /** Indents (1) or outdents (-1) the note at `index` with its branch. */
  shiftBranch(index: number, by: 1 | -1): void;
  /** Hides or shows the branch below the note at `index`. */
  toggleFold(index: number): void;
  /** `step`: the step of the undo history the deletion (and the renumbering after it) joins. */
  deleteSavedNote(noteId: number, index: number, step: UndoStep): Promise<void>;
  deleteUnsavedNote(index: number, step: UndoStep): Promise<void>;
  /** Takes the stored note out of the positional shown; it stays in the collection. */
  removeFromPositional(entry: NoteEntry): Promise<void>;
  /** Plain text pasted into the note at `index` read as an outline: a new note per line. */
  pasteOutline(index: number, lines: readonly PastedLine[]): void;
  /** The user put the caret into a note: an earlier request to focus one is dropped. */
  focusTaken(): void;
}
