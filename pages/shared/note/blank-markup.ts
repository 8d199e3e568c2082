// The one rule for a note that holds nothing: the note view, the append box and the quick-note
// box all ask it.

const EMBEDDED = 'img, video, audio, svg, canvas, iframe, object, embed';

/**
 * True when the markup shows nothing: no text other than blanks and no embedded media. An edited
 * box that was emptied again keeps leftovers such as "<br>", "<b></b>" or "&nbsp;"; those count
 * as empty, so no invisible note is stored or kept.
 */
export function isBlankMarkup(markup: string): boolean {
  if (markup === '') return true;
  // A template's content is never rendered: nothing in the markup loads or runs.
  const box = document.createElement('template');
  box.innerHTML = markup;
  if (box.content.querySelector(EMBEDDED)) return false;
  return (box.content.textContent ?? '').trim() === '';
}
