/** What a key press that reaches the collection page does to the selection. */
export type PageKeyAction = 'selectAll' | 'deselectAll';

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'target' | 'defaultPrevented'>;

/** A one-line text field (a dialog's name field) keeps Ctrl+A for its own text. */
function inTextField(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

/**
 * The page-wide selection keys: Ctrl+A selects every note, Ctrl+D and Escape empty the
 * selection. An editable note never lets its Ctrl+A reach the page, and an Escape that an open
 * menu has already used to close itself does nothing more.
 */
export function pageKeyAction(press: KeyPress): PageKeyAction | null {
  const key = press.key.toLowerCase();
  if (key === 'escape') return press.defaultPrevented ? null : 'deselectAll';
  if (!press.ctrlKey) return null;
  if (key === 'd') return 'deselectAll';
  if (key === 'a' && !inTextField(press.target)) return 'selectAll';
  return null;
}

/** Ctrl+A and Ctrl+D lose their default (select the page's text, bookmark); Escape keeps its. */
export function pageKeySuppressesDefault(press: Pick<KeyboardEvent, 'key'>): boolean {
  return press.key.toLowerCase() !== 'escape';
}
