// A note made in the list (Enter) is stored only once it is typed into, but the notes after it are
// renumbered at once: both belong to the step that made it, which the entry carries until then.
import type { NoteEntry } from '../note/note-entry';
import type { UndoStep } from './undo-step';

const madeBy = new WeakMap<NoteEntry, UndoStep>();

export function recordMakingStep(entry: NoteEntry, step: UndoStep): void {
  madeBy.set(entry, step);
}

/** The step that made the unsaved entry, if it was made by one. */
export function makingStep(entry: NoteEntry): UndoStep | undefined {
  return madeBy.get(entry);
}
