// Ctrl+Z takes the last step back; Ctrl+Shift+Z and Ctrl+Y do it again.

export type UndoDirection = 'undo' | 'redo';

type UndoKey = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey'>;

export function undoDirection(event: UndoKey): UndoDirection | null {
  if (!event.ctrlKey || event.altKey || event.metaKey) return null;
  const key = event.key.toLowerCase();
  if (key === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (key === 'y' && !event.shiftKey) return 'redo';
  return null;
}

/**
 * Takes back (or does again) the latest change of text in the focused field with the web view's
 * own text history; false when it had nothing to take. The keys are not left to the web view:
 * whether it binds them depends on the platform and how the key arrived, and the pages must know
 * which of the two histories a key went to. (The editing command is the only way to that history.)
 */
export function textUndo(direction: UndoDirection): boolean {
  return document.execCommand(direction);
}
