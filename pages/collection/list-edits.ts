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
