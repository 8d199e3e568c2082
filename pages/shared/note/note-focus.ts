/**
 * Carries out a request to focus a note: an editable note takes the caret at the end of its text,
 * and the note is scrolled to the middle of the list either way.
 */
export function focusNoteContent(content: HTMLElement, editable: boolean): void {
  if (editable) {
    placeCaretAtEnd(content);
    content.focus({ preventScroll: true });
    // Focusing may move the caret to the start; it belongs at the end of the text.
    placeCaretAtEnd(content);
  }
  content.scrollIntoView({ block: 'center', behavior: 'instant' });
}

/** Collapses the selection to the end of the element's content. */
export function placeCaretAtEnd(content: HTMLElement): void {
  const range = document.createRange();
  range.selectNodeContents(content);
  range.collapse(false);
  const selection = window.getSelection();
  selection?.removeAllRanges();
  selection?.addRange(range);
}
