// Which collection the quick-note page offers first.

/** The collection the note goes to when no default is stored: the seed collection. */
export const FALLBACK_COLLECTION_ID = 1;

/**
 * The collection whose id equals the stored default (compared strictly, so a stored text "2" names
 * no collection), or with id 1 when nothing is stored. When no collection has that id the first
 * one is offered, and with no collection at all there is nothing to offer.
 */
export function preselectCollection<T extends { id: number }>(
  collections: readonly T[],
  storedDefault: unknown,
): T | null {
  const defaultId =
    storedDefault === null || storedDefault === undefined || storedDefault === ''
      ? FALLBACK_COLLECTION_ID
      : storedDefault;
  return collections.find((collection) => collection.id === defaultId) ?? collections[0] ?? null;
}
