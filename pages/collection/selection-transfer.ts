import {
  appendNoteToPositional,
  copyNoteToCollection,
  moveNoteToCollection,
  type Note,
} from '../shared/data';
import { CopyAction } from '../shared/state/enums';
import { logFailure } from '../shared/failures/log-failure';
import { newStep, StepLabel, type UndoStep } from '../shared/undo/undo-step';

/** What a copy or cut needs of a note: the stored note's id and content. */
export type TransferredNote = Pick<Note, 'id' | 'content'>;

/** The actions that carry notes one by one; a duplicate is made by the page's session at once. */
export type TransferAction = Exclude<CopyAction, CopyAction.DuplicateToPositional>;

function transferOne(
  action: TransferAction,
  note: TransferredNote,
  targetId: number,
  step: UndoStep,
) {
  switch (action) {
    case CopyAction.CopyToPositional:
      return appendNoteToPositional(targetId, note.id, step);
    case CopyAction.CopyToCollection:
      return copyNoteToCollection(note, targetId, step);
    case CopyAction.CutToCollection:
      return moveNoteToCollection(note, targetId, step);
  }
}

const transferLabels = {
  [CopyAction.CopyToPositional]: StepLabel.copyToPositional,
  [CopyAction.CopyToCollection]: StepLabel.copyToCollection,
  [CopyAction.CutToCollection]: StepLabel.cutToCollection,
} as const;

/** The one step of the undo history that a copy or cut of a whole selection is. */
export function transferStep(action: TransferAction): UndoStep {
  return newStep(transferLabels[action]);
}

/**
 * Copies or cuts the notes to the target one after another, in the order given, each starting
 * when the previous one has finished: notes copied into a positional land at its end in that
 * order. A failure goes to the console and does not keep the others from going.
 */
export async function transferNotes(
  action: TransferAction,
  notes: readonly TransferredNote[],
  targetId: number,
  step: UndoStep,
): Promise<void> {
  for (const note of notes) {
    await Promise.resolve(transferOne(action, note, targetId, step)).catch(
      logFailure('copying or moving a note'),
    );
  }
}
