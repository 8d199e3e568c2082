// An outline's branches: a note together with every deeper note that follows it. Moving or
// shifting a note alone would leave its children under another parent.

/** What a branch move reads of an entry: its depth. */
export interface Deep {
  readonly indents?: number | undefined;
}

const depthOf = (entry: Deep | undefined) => entry?.indents ?? 0;

/** The index just past the branch of the entry at `index`: the next entry no deeper than it. */
export function branchEnd(list: readonly Deep[], index: number): number {
  const depth = depthOf(list[index]);
  let end = index + 1;
  while (end < list.length && depthOf(list[end]) > depth) end++;
  return end;
}

/** The entries `start` to `end` (exclusive) taken out and put back starting at index `to`. */
export interface BlockMove {
  start: number;
  end: number;
  to: number;
}

/** The list after the move. */
export function applyBlockMove<T>(list: readonly T[], { start, end, to }: BlockMove): T[] {
  const block = list.slice(start, end);
  const rest = [...list.slice(0, start), ...list.slice(end)];
  return [...rest.slice(0, to), ...block, ...rest.slice(to)];
}

/**
 * The move of the branch at `index` past the previous (`up`) or next branch of the same depth;
 * null when there is none before its parent (or the list's end).
 */
export function branchStep(
  list: readonly Deep[],
  index: number,
  direction: 'up' | 'down',
): BlockMove | null {
  if (index < 0 || index >= list.length) return null;
  const depth = depthOf(list[index]);
  const end = branchEnd(list, index);
  if (direction === 'up') {
    let before = index - 1;
    while (before >= 0 && depthOf(list[before]) > depth) before--;
    if (before < 0 || depthOf(list[before]) < depth) return null;
    return { start: index, end, to: before };
  }
  if (end >= list.length || depthOf(list[end]) !== depth) return null;
  const nextEnd = branchEnd(list, end);
  return { start: index, end, to: index + (nextEnd - end) };
}

/**
 * The move of the entries `from` to `blockEnd` (exclusive) dropped on the entry at `target`, which
 * heads the entries up to `targetEnd`: before the target when it is above, after `targetEnd` when
 * it is below, so nothing is split. Null when the target is inside the moved entries.
 */
export function blockDrop(
  from: number,
  blockEnd: number,
  target: number,
  targetEnd: number,
): BlockMove | null {
  if (target >= from && target < blockEnd) return null;
  if (target < from) return { start: from, end: blockEnd, to: target };
  return { start: from, end: blockEnd, to: targetEnd - (blockEnd - from) };
}

/** The move of the branch at `from` dropped on the entry at `target` (see `blockDrop`). */
export function branchDrop(list: readonly Deep[], from: number, target: number): BlockMove | null {
  if (from < 0 || from >= list.length || target < 0 || target >= list.length) return null;
  return blockDrop(from, branchEnd(list, from), target, branchEnd(list, target));
}

/**
 * The depths of the branch at `index` shifted by `by`, or null when one of them would leave
 * 0 to `maxDepth`: a branch moves whole or not at all.
 */
export function shiftedDepths(
  list: readonly Deep[],
  index: number,
  by: 1 | -1,
  maxDepth: number,
): number[] | null {
  if (index < 0 || index >= list.length) return null;
  const depths = list.slice(index, branchEnd(list, index)).map((entry) => depthOf(entry) + by);
  return depths.every((depth) => depth >= 0 && depth <= maxDepth) ? depths : null;
}
