/** What a key press that reaches the collection page does to the selection. */
export type PageKeyAction = 'selectAll' | 'deselectAll';

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'target' | 'defaultPrevented'>;

// Input types that hold text a user types, as opposed to buttons, boxes and sliders.
const TEXT_INPUT_TYPES = new Set(['text', 'search', 'url', 'tel', 'email', 'password', 'number']);

/**
 * Whether the key press is in a field that holds typed text: a text input, a text area, or an
 * editable box such as the append input. Such a field keeps Ctrl+A for its own text.
 */
function inTextField(target: EventTarget | null): boolean {
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLInputElement) return TEXT_INPUT_TYPES.has(target.type);
  if (!(target instanceof HTMLElement)) return false;
  // Editability is inherited: the nearest element that says decides.
  const says = target.closest('[contenteditable]');
  return says !== null && says.getAttribute('contenteditable') !== 'false';
}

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
  if (key === 'a' && !inTextField(press.target)) return 'selectAll';
  return null;
}

/** Ctrl+A and Ctrl+D lose their default (select the page's text, bookmark); Escape keeps its. */
export function pageKeySuppressesDefault(press: Pick<KeyboardEvent, 'key'>): boolean {
  return press.key.toLowerCase() !== 'escape';
}
