// Alt+Left and Alt+Right walk the history, as the title bar's Back button offers, on every page.

export type HistoryStep = 'back' | 'forward';

type HistoryKey = Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'shiftKey' | 'metaKey'>;

/** Input types whose field takes caret keys; buttons, boxes and the like do not. */
const TEXT_INPUT_TYPES = new Set(['text', 'search', 'url', 'tel', 'email', 'password', 'number']);

/** An element the user types into, or one inside it. */
const EDITABLE =
  '[contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]';

/** Whether `element` is a field the user types in, where caret keys belong to the field. */
export function isTextField(element: Element | null): boolean {
  if (!(element instanceof HTMLElement)) return false;
  if (element instanceof HTMLTextAreaElement) return true;
  if (element instanceof HTMLInputElement) return TEXT_INPUT_TYPES.has(element.type);
  // (`isContentEditable` alone is missing where no layout is done, as in unit tests.)
  return element.isContentEditable || element.closest(EDITABLE) !== null;
}

/**
 * The history step of a key press: Alt with Left or Right and no other modifier. In a text field
 * the key stays the field's, so nothing the field does with it is taken away.
 */
export function historyStep(event: HistoryKey, inTextField: boolean): HistoryStep | null {
  if (!event.altKey || event.ctrlKey || event.shiftKey || event.metaKey || inTextField) return null;
  if (event.key === 'ArrowLeft') return 'back';
  if (event.key === 'ArrowRight') return 'forward';
  return null;
}
