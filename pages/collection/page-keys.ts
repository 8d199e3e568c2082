import { isTextField } from '../shared/keys/text-field';

/** What a key press that reaches the collection page does to the selection. */
export type PageKeyAction = 'selectAll' | 'deselectAll';

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'target' | 'defaultPrevented'>;

/**
 * The page-wide selection keys: Ctrl+A selects every note, Ctrl+D and Escape empty the
 * selection. In a text field Ctrl+A selects the field's text (an editable note does not even let
 * it reach the page), and an Escape that an open menu has already used to close itself does
 * nothing more.
 */
export function pageKeyAction(press: KeyPress): PageKeyAction | null {
  const key = press.key.toLowerCase();
  if (key === 'escape') return press.defaultPrevented ? null : 'deselectAll';
  if (!press.ctrlKey) return null;
  if (key === 'd') return 'deselectAll';
  if (key === 'a' && !isTextField(press.target)) return 'selectAll';
  return null;
}

/** Ctrl+A and Ctrl+D lose their default (select the page's text, bookmark); Escape keeps its. */
export function pageKeySuppressesDefault(press: Pick<KeyboardEvent, 'key'>): boolean {
  return press.key.toLowerCase() !== 'escape';
}
