import { belongsToInputMethod } from '../keys/input-method';

/** What a key press in an editable note does. */
export type NoteKeyAction =
  | 'enter'
  | 'passOn'
  | 'moveUp'
  | 'moveDown'
  | 'focusUp'
  | 'focusDown'
  | 'delete'
  | 'removeFromPositional'
  | 'indent'
  | 'outdent'
  | 'selectText';

type KeyPress = Pick<
  KeyboardEvent,
  'key' | 'code' | 'ctrlKey' | 'shiftKey' | 'isComposing' | 'keyCode'
>;

/**
 * The key's name. WebKitGTK names Shift+Tab "Unidentified" (the keyboard sends ISO_Left_Tab), so
 * the Tab key is told by its code there.
 */
function keyName({ key, code }: Pick<KeyPress, 'key' | 'code'>): string {
  return key === 'Unidentified' && code === 'Tab' ? 'Tab' : key;
}

/**
 * The action of a key press, or null for a key that edits text as usual. Enter never breaks a
 * line, the up and down arrows never move the caret inside a note, and Delete removes the whole
 * note (Shift+Delete only from the positional shown). Keys an input method is composing with are its own.
 */
export function noteKeyAction(press: KeyPress): NoteKeyAction | null {
  if (belongsToInputMethod(press)) return null;
  const { ctrlKey, shiftKey } = press;
  const key = keyName(press);
  switch (key) {
    case 'Enter':
      // Ctrl+Enter and Shift+Enter belong to the note's holder (selection).
      return ctrlKey || shiftKey ? 'passOn' : 'enter';
    case 'ArrowUp':
      return ctrlKey ? 'moveUp' : 'focusUp';
    case 'ArrowDown':
      return ctrlKey ? 'moveDown' : 'focusDown';
    case 'Delete':
      // Shift+Delete takes the note out of the positional shown only; Delete deletes it.
      return shiftKey && !ctrlKey ? 'removeFromPositional' : 'delete';
    case 'Tab':
      return shiftKey ? 'outdent' : 'indent';
    case 'ArrowLeft':
      return ctrlKey ? 'outdent' : null;
    case 'ArrowRight':
      return ctrlKey ? 'indent' : null;
    default:
      return ctrlKey && key.toLowerCase() === 'a' ? 'selectText' : null;
  }
}

/** Every action but selecting the note's own text replaces the key's default. */
export function suppressesDefault(action: NoteKeyAction): boolean {
  return action !== 'selectText';
}
