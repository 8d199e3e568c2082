/**
 * Takes the entry at `from` out of the list and puts it in at `to`. A target outside the list
 * changes nothing; answers whether the entry moved.
 */
export function moveEntry<T>(list: T[], from: number, to: number): boolean {
  if (from < 0 || from >= list.length || to < 0 || to >= list.length || from === to) return false;
  const [entry] = list.splice(from, 1) as [T];
  list.splice(to, 0, entry);
  return true;
}

/**
 * The index of the entry the page is asked to drop: the one at `index` when it carries `id`,
 * else the first with `id` (the list may have changed while the deletion was under way).
 */
export function entryIndex<T extends { id: number }>(
  list: readonly T[],
  id: number,
  index: number,
): number {
  return list[index]?.id === id ? index : list.findIndex((entry) => entry.id === id);
}
