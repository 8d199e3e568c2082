import { sanitizeNoteMarkup } from './sanitize';

/**
 * Pastes into an editable element through the sanitiser: pasted markup would otherwise go into
 * the page as it is. Plain text is pasted as text.
 */
export function pasteSanitized(event: ClipboardEvent): void {
  const data = event.clipboardData;
  if (!data) return;
  event.preventDefault();
  const html = data.getData('text/html');
  if (html) document.execCommand('insertHTML', false, sanitizeNoteMarkup(html));
  else document.execCommand('insertText', false, data.getData('text/plain'));
}
