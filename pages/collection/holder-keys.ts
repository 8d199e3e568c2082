import { belongsToInputMethod } from '../shared/keys/input-method';
import { lookUpKey, type KeyBinding } from '../shared/keys/key-binding';
import { branchKeys, foldKey, type BranchKeyAction } from '../shared/note/branch-keys';

/** What a key pressed on a note's holder (the note left with Escape) does. */
export type HolderKeyAction =
  | 'focusUp'
  | 'focusDown'
  | 'edit'
  | 'delete'
  | 'removeFromPositional'
  | 'leaveList'
  | 'moveUp'
  | 'moveDown'
  | BranchKeyAction
  | 'fold';

/** The keys of a focused holder, first match first. */
export const holderKeys: readonly KeyBinding<HolderKeyAction>[] = [
  ...branchKeys,
  { key: 'ArrowUp', ctrl: true, alt: false, action: 'moveUp', does: 'Move the note up' },
  { key: 'ArrowDown', ctrl: true, alt: false, action: 'moveDown', does: 'Move the note down' },
  { key: 'ArrowUp', ctrl: false, alt: false, action: 'focusUp', does: 'Go to the note above' },
  { key: 'ArrowDown', ctrl: false, alt: false, action: 'focusDown', does: 'Go to the note below' },
  { key: 'Enter', ctrl: false, shift: false, alt: false, action: 'edit', does: 'Go into the note' },
  {
    key: 'Delete',
    ctrl: false,
    shift: true,
    alt: false,
    action: 'removeFromPositional',
    does: 'Remove the note from the positional shown',
  },
  {
    key: 'Delete',
    ctrl: false,
    shift: false,
    alt: false,
    action: 'delete',
    does: 'Delete the note',
  },
  foldKey,
  {
    key: 'Tab',
    ctrl: false,
    alt: false,
    action: 'leaveList',
    does: 'Leave the list for the toolbar',
  },
];

type KeyPress = Pick<
  KeyboardEvent,
  'key' | 'code' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'isComposing' | 'keyCode'
>;

/** The action of a key pressed on a holder, or null for a key the holder leaves alone. */
export function holderKeyAction(press: KeyPress): HolderKeyAction | null {
  if (belongsToInputMethod(press)) return null;
  return lookUpKey(holderKeys, press);
}
