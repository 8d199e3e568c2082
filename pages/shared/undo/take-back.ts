import { failureText } from '../failures/failure-text';
import { flushPendingEdits } from '../lifecycle/pending-edits';
import { announce } from './undo-notice';
import { applyHistory, historyApplied, type AppliedStep } from './undo-history';
import { textUndo, undoDirection, type UndoDirection } from './undo-keys';

/** What the notice says after a step was taken back or done again. */
export function appliedText(direction: UndoDirection, step: AppliedStep): string {
  const done = `${direction === 'undo' ? 'Undone' : 'Redone'}: ${step.label}`;
  const renamed = step.restored.map((row) => ` "${row.was}" is back as "${row.name}".`);
  return done + (renamed.length > 0 ? '.' + renamed.join('') : '');
}

/**
 * Ctrl+Z, Ctrl+Y, the File menu and the notice's Undo button: an edit under way is stored first
 * (it is a step of its own), then the newest step is taken back or done again and the page reads
 * its rows anew. The notice says what happened, or why nothing did.
 */
export async function takeBack(direction: UndoDirection): Promise<void> {
  await flushPendingEdits();
  let step: AppliedStep | null;
  try {
    step = await applyHistory(direction);
  } catch (failure) {
    announce(failureText(failure));
    return;
  }
  if (!step) {
    announce(direction === 'undo' ? 'Nothing to undo' : 'Nothing to redo');
    return;
  }
  historyApplied.update((count) => count + 1);
  announce(appliedText(direction, step));
}

/**
 * Answers Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y: the focused field's own text first while `textFirst`
 * says it has changes to take, then the history. False for any other key.
 */
export function answerUndoKey(
  event: KeyboardEvent,
  textFirst: (direction: UndoDirection) => boolean,
): boolean {
  const direction = undoDirection(event);
  if (!direction) return false;
  event.preventDefault();
  if (!(textFirst(direction) && textUndo(direction))) void takeBack(direction);
  return true;
}
