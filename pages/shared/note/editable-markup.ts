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
