// What the File menu and the keyboard shortcuts can ask the frame to do.

export type FrameAction =
  | 'undo'
  | 'redo'
  | 'search'
  | 'quickNote'
  | 'newCollection'
  | 'import'
  | 'export'
  | 'settings'
  | 'exit';

export interface FileMenuOption {
  name: string;
  /** Shown on the right of the option; none for options without a shortcut. */
  shortcut: string | null;
  action: FrameAction;
}

export const fileMenuOptions: readonly FileMenuOption[] = [
  { name: 'Undo', shortcut: 'Ctrl+Z', action: 'undo' },
  { name: 'Redo', shortcut: 'Ctrl+Y', action: 'redo' },
  { name: 'Find Notes...', shortcut: 'Ctrl+K', action: 'search' },
  { name: 'Quick Note', shortcut: 'Ctrl+N', action: 'quickNote' },
  { name: 'New Collection', shortcut: null, action: 'newCollection' },
  { name: 'Import', shortcut: 'Ctrl+I', action: 'import' },
  { name: 'Export As...', shortcut: 'Ctrl+E', action: 'export' },
  { name: 'Settings', shortcut: 'Ctrl+,', action: 'settings' },
  { name: 'Exit', shortcut: null, action: 'exit' },
];

const shortcutKeys: Readonly<Record<string, FrameAction>> = {
  i: 'import',
  e: 'export',
  n: 'quickNote',
  k: 'search',
  ',': 'settings',
};

/**
 * The action of a key press, or null when it is no shortcut. Undo and Redo are not here: inside a
 * note their keys may belong to the note's own text (see `undoDirection`). Only Ctrl matters: Shift (and any
 * other modifier) may be held too, which is why the key is compared in lower case.
 */
export function shortcutAction(event: Pick<KeyboardEvent, 'key' | 'ctrlKey'>): FrameAction | null {
  if (!event.ctrlKey) return null;
  return shortcutKeys[event.key.toLowerCase()] ?? null;
}
