import { lookUpKey, type KeyBinding } from '../shared/keys/key-binding';
import { isTextField } from '../shared/keys/text-field';

/** What a key press that reaches the collection page does to the selection. */
export type PageKeyAction = 'selectAll' | 'deselectAll';

type KeyPress = Pick<
  KeyboardEvent,
  'key' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'target' | 'defaultPrevented'
>;

export const pageKeys: readonly KeyBinding<PageKeyAction>[] = [
  { key: 'a', ctrl: true, action: 'selectAll', does: 'Select every note' },
  { key: 'd', ctrl: true, action: 'deselectAll', does: 'Deselect the notes' },
  { key: 'Escape', action: 'deselectAll', does: 'Deselect the notes' },
];

/**
 * The page-wide selection keys: Ctrl+A selects every note, Ctrl+D and Escape empty the
 * selection. In a text field Ctrl+A selects the field's text (an editable note does not even let
 * it reach the page), and an Escape that an open menu has already used to close itself does
 * nothing more.
 */
export function pageKeyAction(press: KeyPress): PageKeyAction | null {
  const action = lookUpKey(pageKeys, press);
  if (press.key === 'Escape' && press.defaultPrevented) return null;
  if (action === 'selectAll' && isTextField(press.target)) return null;
  return action;
}

/** Ctrl+A and Ctrl+D lose their default (select the page's text, bookmark); Escape keeps its. */
export function pageKeySuppressesDefault(press: Pick<KeyboardEvent, 'key'>): boolean {
  return press.key.toLowerCase() !== 'escape';
}
