// What the File menu and the keyboard shortcuts can ask the frame to do.

import { keyLabel, lookUpKey, type KeyBinding, type KeyPress } from '../shared/keys/key-binding';
import { undoKeys } from '../shared/undo/undo-keys';

export type FrameAction =
  | 'undo'
  | 'redo'
  | 'search'
  | 'quickNote'
  | 'newCollection'
  | 'import'
  | 'export'
  | 'settings'
  | 'shortcuts'
  | 'exit';

export interface FileMenuOption {
  name: string;
  /** Shown on the right of the option; none for options without a shortcut. */
  shortcut: string | null;
  action: FrameAction;
}

/**
 * The frame's shortcuts. Only Ctrl matters for its letters: Shift (and any other modifier) may be
 * held too, which is why a letter is compared in lower case. Undo and Redo are not here: inside a
 * note their keys may belong to the note's own text (see `undoKeys`).
 */
export const frameKeys: readonly KeyBinding<FrameAction>[] = [
  { key: 'k', ctrl: true, action: 'search', does: 'Find notes in every collection' },
  { key: 'n', ctrl: true, action: 'quickNote', does: 'Quick note' },
  { key: 'i', ctrl: true, action: 'import', does: 'Import a collection' },
  { key: 'e', ctrl: true, action: 'export', does: 'Export a collection' },
  { key: ',', ctrl: true, action: 'settings', does: 'Settings' },
  { key: 'F1', ctrl: false, alt: false, action: 'shortcuts', does: 'This list of keys' },
];

/** How the File menu writes the shortcut of `action`: the key of its first binding. */
function shortcutOf(action: FrameAction): string | null {
  const binding =
    frameKeys.find((candidate) => candidate.action === action) ??
    undoKeys.find((candidate) => candidate.action === action);
  return binding ? keyLabel(binding) : null;
}

const menuEntry = (name: string, action: FrameAction): FileMenuOption => ({
  name,
  shortcut: shortcutOf(action),
  action,
});

export const fileMenuOptions: readonly FileMenuOption[] = [
  menuEntry('Undo', 'undo'),
  menuEntry('Redo', 'redo'),
  menuEntry('Find Notes...', 'search'),
  menuEntry('Quick Note', 'quickNote'),
  menuEntry('New Collection', 'newCollection'),
  menuEntry('Import', 'import'),
  menuEntry('Export As...', 'export'),
  menuEntry('Settings', 'settings'),
  menuEntry('Keyboard Shortcuts', 'shortcuts'),
  menuEntry('Exit', 'exit'),
];

/** The action of a key press, or null when it is no shortcut. */
export function shortcutAction(event: KeyPress): FrameAction | null {
  return lookUpKey(frameKeys, event);
}
