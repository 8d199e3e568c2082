// Duplicates of a selection keep the shape of the outline they were taken from: they are made in
// the order the list shows them (the order they were selected in would scramble a branch), and
// each keeps its depth relative to the first of them.
import { isPositionedEntry, UNSAVED_ID, type NoteEntry } from '../shared/note/note-entry';

/** The stored notes among `picked`, in the order of `list`; entries not in the list are left out. */
export function storedInListOrder(
  picked: readonly NoteEntry[],
  list: readonly NoteEntry[],
): NoteEntry[] {
  const wanted = new Set(picked);
  return list.filter((entry) => wanted.has(entry) && entry.id !== UNSAVED_ID);
}

/**
 * The depths the duplicates land at: the first at the top level, each other one at its depth less
 * the first one's, never above the top level.
 */
export function relativeDepths(depths: readonly number[]): number[] {
  const first = depths[0] ?? 0;
  return depths.map((depth) => Math.max(0, depth - first));
}

/** A note's depth in the list shown: 0 in a date view, where notes have none. */
export function shownDepth(entry: NoteEntry): number {
  return isPositionedEntry(entry) ? (entry.indents ?? 0) : 0;
}
