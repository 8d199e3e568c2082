// A note's edit is stored when typing pauses and when the note loses the focus. Anything that
// ends the page (closing the window, exiting, a shortcut that navigates away) first asks every
// registered holder of an edit under way to store it at once, so that no keystroke is lost.

export type FlushEdit = () => Promise<void>;

const holders = new Set<FlushEdit>();

/** Registers `flush` while an edit is in progress; returns the function that unregisters it. */
export function holdPendingEdit(flush: FlushEdit): () => void {
  holders.add(flush);
  return () => {
    holders.delete(flush);
  };
}

/** Stores every pending edit; settles when all have been stored or have failed. */
export async function flushPendingEdits(): Promise<void> {
  await Promise.allSettled([...holders].map((flush) => flush()));
}
