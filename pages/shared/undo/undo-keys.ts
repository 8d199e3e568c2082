// Ctrl+Z takes the last step back; Ctrl+Shift+Z and Ctrl+Y do it again.

import { lookUpKey, type KeyBinding } from '../keys/key-binding';

export type UndoDirection = 'undo' | 'redo';

type UndoKey = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey'>;

const only = { ctrl: true, alt: false, meta: false } as const;

export const undoKeys: readonly KeyBinding<UndoDirection>[] = [
  {
    key: 'z',
    ...only,
    shift: false,
    action: 'undo',
    does: "Undo the last change (in a note: its text's first)",
  },
  { key: 'y', ...only, shift: false, action: 'redo', does: 'Redo' },
  { key: 'z', ...only, shift: true, action: 'redo', does: 'Redo' },
];

export function undoDirection(event: UndoKey): UndoDirection | null {
  return lookUpKey(undoKeys, event);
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
