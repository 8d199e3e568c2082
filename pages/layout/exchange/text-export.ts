// A collection or positional as plain text: the notes in order, one empty line between them.

const TAG = /<[^>]+>/gi;

/**
 * The notes' markup joined with two line feeds, every tag removed. Entities such as "&nbsp;" stay
 * as they are: the text keeps what the markup says, it does not render it.
 */
export function notesAsText(contents: readonly string[]): string {
  return contents.join('\n\n').replace(TAG, '');
}
