// What the notice at the bottom of the window says after notes were deleted, taken out of a
// positional or duplicated into one.
import { countedText } from '../shared/undo/undo-notice';

/**
 * Names beyond these are counted, not listed: a notice is one short line. One name more is still
 * named, as "1 other positional" would be no shorter.
 */
const NAMES_LISTED = 3;

/** “Plan”; “Ideas” and “Plan”; “A”, “B”, “C” and 2 other positionals. */
export function listedNames(names: readonly string[]): string {
  const shown = names.length > NAMES_LISTED + 1 ? NAMES_LISTED : names.length;
  const quoted = names.slice(0, shown).map((name) => `“${name}”`);
  if (shown < names.length) quoted.push(`${names.length - shown} other positionals`);
  if (quoted.length <= 1) return quoted.join('');
  return `${quoted.slice(0, -1).join(', ')} and ${quoted.at(-1)}`;
}

/**
 * After one note was deleted: the positionals it was also placed in (other than the one shown)
 * went with it, and the notice names them.
 */
export function deletedNoteText(otherPositionals: readonly string[]): string {
  if (otherPositionals.length === 0) return 'Note deleted';
  return `Note deleted (also removed from ${listedNames(otherPositionals)})`;
}

/** "Note deleted", "3 notes deleted". */
export function deletedNotesText(count: number): string {
  return countedText(count, 'Note deleted', 'notes deleted');
}

/** "Note removed from “Plan”", "3 notes removed from “Plan”". */
export function removedFromPositionalText(count: number, positional: string): string {
  return `${countedText(count, 'Note', 'notes')} removed from “${positional}”`;
}

/** "Note duplicated to “Plan”", "3 notes duplicated to “Plan”". */
export function duplicatedText(count: number, positional: string): string {
  return `${countedText(count, 'Note', 'notes')} duplicated to “${positional}”`;
}
