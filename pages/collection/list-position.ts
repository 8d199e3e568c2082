// The collection page is built anew after an undo or redo; the list then opens where the reader
// was instead of at its top. The shown list keeps the index of its first note in the window here
// as it scrolls, and the page built anew takes it.

let kept: { collectionId: number; index: number } | null = null;

/** The list of collection `collectionId` shows note `index` first. */
export function keepListPosition(collectionId: number, index: number): void {
  kept = { collectionId, index };
}

/** The kept index for this collection, once: null when none was kept for it. */
export function takeListPosition(collectionId: number): number | null {
  const found = kept?.collectionId === collectionId ? kept.index : null;
  kept = null;
  return found;
}

/**
 * The index of the first holder (`[data-index]`) whose bottom is below the top of `area`: the
 * first note the reader sees. Null when none is drawn.
 */
export function firstShownIndex(area: HTMLElement): number | null {
  const top = area.getBoundingClientRect().top;
  let first: number | null = null;
  for (const holder of area.querySelectorAll<HTMLElement>('[data-index]')) {
    if (holder.getBoundingClientRect().bottom <= top) continue;
    const index = Number(holder.dataset.index);
    if (first === null || index < first) first = index;
  }
  return first;
}
