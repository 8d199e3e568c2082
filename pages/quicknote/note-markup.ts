// Telling a note box that holds something from one that only looks empty.

/**
 * True when the markup shows nothing: no text other than blanks and no embedded media. An edited
 * box that was emptied again keeps leftovers such as "<br>" or "<b></b>"; those count as empty, so
 * the placeholder returns and no invisible note is stored.
 */
export function isBlankMarkup(markup: string): boolean {
  if (markup === '') return true;
  const box = document.createElement('template');
  box.innerHTML = markup;
  if (box.content.querySelector('img, video, audio, svg, canvas, iframe, object, embed'))
    return false;
  return (box.content.textContent ?? '').trim() === '';
}
