import { isBlankMarkup } from './blank-markup';
import { placeCaretAtEnd } from './note-focus';
import { sanitizeNoteMarkup } from './sanitize';

// The web view leaves a lone line break behind when all text of an editable element is deleted.
const LEFT_OVER_BREAK = /^<br\s*\/?>$/i;

/**
 * The markup of an editable element as the note's content. A note whose text was deleted holds
 * nothing: no lone line break, so that it counts as empty and shows its placeholder.
 */
export function editableMarkup(element: HTMLElement): string {
  if (LEFT_OVER_BREAK.test(element.innerHTML)) element.replaceChildren();
  return element.innerHTML;
}

/**
 * Takes the markup out of an editable box at once, so that what is typed next, while the taken
 * note is being stored, starts a new note instead of being wiped with the old one.
 */
export function takeEditableMarkup(element: HTMLElement): string {
  const markup = editableMarkup(element);
  element.replaceChildren();
  return markup;
}

/**
 * Puts taken markup back into its box when storing it failed: in front of anything typed since
 * (on a line of its own), without moving the caret out of what is being typed.
 */
export function giveBackEditableMarkup(element: HTMLElement, markup: string): void {
  const typedSince = !isBlankMarkup(editableMarkup(element));
  const wasEmpty = element.childNodes.length === 0;
  element.insertAdjacentHTML('afterbegin', sanitizeNoteMarkup(markup) + (typedSince ? '<br>' : ''));
  if (wasEmpty && document.activeElement === element) placeCaretAtEnd(element);
}
