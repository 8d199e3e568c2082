import type { NoteEntry } from '../shared/note/note-entry';

const keys = new WeakMap<NoteEntry, number>();
let lastKey = 0;

/**
 * A key of its own for every entry object, for drawing a list keyed by entry: ids do not do, as
 * every unsaved entry carries the same id, and an entry keeps its key when the list is re-ordered.
 */
export function entryKey(entry: NoteEntry): number {
  let key = keys.get(entry);
  if (key === undefined) {
    key = ++lastKey;
    keys.set(entry, key);
  }
  return key;
}
