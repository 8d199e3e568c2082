// A step of the undo history: the writes of one user action, sent with the same step so that the
// host records them as one entry and takes them back together.
import type { UndoStep } from '../storage/sql-database';

export type { UndoStep };

/** What the File menu and the notices call each kind of step ("Undo Delete Note"). */
export const StepLabel = {
  newNote: 'New Note',
  editNote: 'Edit Note',
  deleteNote: 'Delete Note',
  indent: 'Indent',
  outdent: 'Outdent',
  moveNote: 'Move Note',
  moveBranch: 'Move Branch',
  indentBranch: 'Indent Branch',
  outdentBranch: 'Outdent Branch',
  copyToPositional: 'Copy to Positional',
  copyToCollection: 'Copy to Collection',
  cutToCollection: 'Cut to Collection',
  duplicateToPositional: 'Duplicate to Positional',
  pasteOutline: 'Paste Outline',
  removeFromPositional: 'Remove from Positional',
  deleteSelected: 'Delete Selected Notes',
  newPositional: 'New Positional',
  renamePositional: 'Rename Positional',
  deletePositional: 'Delete Positional',
  renameCollection: 'Rename Collection',
  deleteCollection: 'Delete Collection',
} as const;

export type StepLabelText = (typeof StepLabel)[keyof typeof StepLabel];

// Ids only need to differ from every other step the host holds: this document's steps count up,
// and the random part keeps a reloaded document (or a second window) from reusing them.
const documentRun = Math.random().toString(36).slice(2, 10);
let stepsMade = 0;

export function newStep(label: StepLabelText): UndoStep {
  stepsMade += 1;
  return { id: `${documentRun}-${stepsMade}`, label };
}

/** The same step under another name: its later writes merge into it, and it is called `label`. */
export function renamedStep(step: UndoStep, label: StepLabelText): UndoStep {
  return { id: step.id, label };
}
