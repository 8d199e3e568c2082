import { belongsToInputMethod } from '../keys/input-method';
import { lookUpKey, type KeyBinding } from '../keys/key-binding';
import { branchKeys, foldKey, type BranchKeyAction } from './branch-keys';

/** What a key press in an editable note does. */
export type NoteKeyAction =
  | 'enter'
  | 'lineBreak'
  | 'passOn'
  | 'moveUp'
  | 'moveDown'
  | BranchKeyAction
  | 'fold'
  | 'focusUp'
  | 'focusDown'
  | 'leave'
  | 'delete'
  | 'removeFromPositional'
  | 'indent'
  | 'outdent'
  | 'selectText';

type KeyPress = Pick<
  KeyboardEvent,
  'key' | 'code' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'isComposing' | 'keyCode'
>;

/**
 * The keys of an editable note, first match first. Enter never breaks a line (Alt+Enter does),
 * the up and down arrows never move the caret inside a note, and Delete removes the whole note.
 */
export const noteKeys: readonly KeyBinding<NoteKeyAction>[] = [
  { key: 'Enter', alt: true, action: 'lineBreak', does: 'Break the line inside the note' },
  // Ctrl+Enter and Shift+Enter belong to the note's holder (selection).
  { key: 'Enter', ctrl: true, action: 'passOn', does: null },
  { key: 'Enter', shift: true, action: 'passOn', does: null },
  {
    key: 'Enter',
    action: 'enter',
    does: 'Go to the next note; in an outline, start a new note below',
  },
  ...branchKeys,
  { key: 'ArrowUp', ctrl: true, action: 'moveUp', does: 'Move the note up' },
  { key: 'ArrowDown', ctrl: true, action: 'moveDown', does: 'Move the note down' },
  { key: 'ArrowUp', action: 'focusUp', does: 'Go to the note above' },
  { key: 'ArrowDown', action: 'focusDown', does: 'Go to the note below' },
  { key: 'Tab', shift: true, action: 'outdent', does: 'Outdent the note' },
  { key: 'Tab', action: 'indent', does: 'Indent the note' },
  { key: 'ArrowLeft', ctrl: true, action: 'outdent', does: 'Outdent the note' },
  { key: 'ArrowRight', ctrl: true, action: 'indent', does: 'Indent the note' },
  foldKey,
  // Shift+Delete takes the note out of the positional shown only; Delete deletes it everywhere.
  {
    key: 'Delete',
    ctrl: false,
    shift: true,
    action: 'removeFromPositional',
    does: 'Remove the note from the positional shown',
  },
  { key: 'Delete', action: 'delete', does: 'Delete the note' },
  {
    key: 'Escape',
    ctrl: false,
    shift: false,
    alt: false,
    action: 'leave',
    does: 'Leave the note for its holder (with notes selected: deselect them)',
  },
  { key: 'a', ctrl: true, action: 'selectText', does: "Select the note's text" },
];

/**
 * The action of a key press, or null for a key that edits text as usual. Keys an input method is
 * composing with are its own.
 */
export function noteKeyAction(press: KeyPress): NoteKeyAction | null {
  if (belongsToInputMethod(press)) return null;
  return lookUpKey(noteKeys, press);
}

/**
 * Every action but selecting the note's own text (and leaving, which the note decides on)
 * replaces the key's default.
 */
export function suppressesDefault(action: NoteKeyAction): boolean {
  return action !== 'selectText' && action !== 'leave';
}
