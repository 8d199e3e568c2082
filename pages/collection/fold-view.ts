// An outline with some branches folded away: which entries are drawn, and where each drawn entry
// is in the whole list. Folding changes what is drawn only; positions, depths, labels and numbering
// stay those of the whole list.

import { blockDrop, branchEnd, type BlockMove, type Deep } from './branch-moves';

export interface Foldable extends Deep {
  readonly id: number;
}

export interface FoldedList<T> {
  /** The entries drawn, in list order. */
  readonly shown: readonly T[];
  /** Whether any entry is hidden. */
  readonly hides: boolean;
  /** The index in the whole list of the drawn entry at `shownIndex`. */
  fullIndex(shownIndex: number): number;
  /** The drawn index of the entry at `fullIndex` in the whole list; -1 when it is hidden. */
  shownIndex(fullIndex: number): number;
  /** How many notes the entry at `fullIndex` hides (0 unless it is folded and has a branch). */
  hiddenBelow(fullIndex: number): number;
}

/** Every entry drawn: what a list without folds costs nothing to make. */
function unfolded<T>(entries: readonly T[]): FoldedList<T> {
  return {
    shown: entries,
    hides: false,
    fullIndex: (index) => index,
    shownIndex: (index) => (index >= 0 && index < entries.length ? index : -1),
    hiddenBelow: () => 0,
  };
}

/** The list with the branches of the notes `folded` (by id) hidden, in one pass. */
export function foldList<T extends Foldable>(
  entries: readonly T[],
  folded: ReadonlySet<number>,
): FoldedList<T> {
  if (folded.size === 0) return unfolded(entries);
  const shown: T[] = [];
  const fullOf: number[] = [];
  const hidden = new Map<number, number>();
  for (let index = 0; index < entries.length;) {
    const entry = entries[index] as T;
    shown.push(entry);
    fullOf.push(index);
    const end = folded.has(entry.id) ? branchEnd(entries, index) : index + 1;
    if (end > index + 1) hidden.set(index, end - index - 1);
    index = end;
  }
  if (hidden.size === 0) return unfolded(entries);
  const shownOf = new Map(fullOf.map((full, at) => [full, at]));
  return {
    shown,
    hides: true,
    fullIndex: (index) => fullOf[index] ?? -1,
    shownIndex: (index) => shownOf.get(index) ?? -1,
    hiddenBelow: (index) => hidden.get(index) ?? 0,
  };
}

/** The ids of the folded notes whose branches hold the entry at `index`, nearest first. */
export function foldedAncestors(
  entries: readonly Foldable[],
  index: number,
  folded: ReadonlySet<number>,
): number[] {
  const found: number[] = [];
  let depth = entries[index]?.indents ?? 0;
  for (let at = index - 1; at >= 0 && depth > 0; at--) {
    const entry = entries[at] as Foldable;
    const entryDepth = entry.indents ?? 0;
    if (entryDepth >= depth) continue;
    depth = entryDepth;
    if (folded.has(entry.id)) found.push(entry.id);
  }
  return found;
}

/**
 * Ctrl+Up/Down among the drawn notes: the note (with the notes it hides) goes past the drawn note
 * above or below it (with the notes that one hides), so no move puts a note out of sight inside a
 * folded branch. Without folds this is the move of the one note by one place.
 */
export function shownStep<T>(
  view: FoldedList<T>,
  from: number,
  direction: 'up' | 'down',
): BlockMove | null {
  const at = view.shownIndex(from);
  if (at < 0) return null;
  const end = from + 1 + view.hiddenBelow(from);
  if (direction === 'up') {
    return at > 0 ? { start: from, end, to: view.fullIndex(at - 1) } : null;
  }
  if (at + 1 >= view.shown.length) return null;
  const next = view.fullIndex(at + 1);
  return { start: from, end, to: next + 1 + view.hiddenBelow(next) - (end - from) };
}

/**
 * A note dropped on another: with `withBranch` (Alt held) the note's whole branch goes, else the
 * note with the notes it hides; a target that hides notes is passed with them.
 */
export function shownDrop<T extends Deep>(
  entries: readonly T[],
  view: FoldedList<T>,
  from: number,
  target: number,
  withBranch: boolean,
): BlockMove | null {
  if (from < 0 || from >= entries.length || target < 0 || target >= entries.length) return null;
  const blockEnd = withBranch ? branchEnd(entries, from) : from + 1 + view.hiddenBelow(from);
  const targetEnd = withBranch ? branchEnd(entries, target) : target + 1 + view.hiddenBelow(target);
  return blockDrop(from, blockEnd, target, targetEnd);
}
