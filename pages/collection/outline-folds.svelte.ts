import { logFailureAndUse } from '../shared/failures/log-failure';
import { getFoldedNotes, setFoldedNotes } from '../shared/state/settings';

const NOTHING_FOLDED: ReadonlySet<number> = new Set();

/**
 * The notes whose branches are folded away in the positional shown, by note id: read from the
 * settings when the positional is shown, stored on every fold and unfold. A date view folds
 * nothing.
 */
export class OutlineFolds {
  #positionalId: number | null = null;
  #folded = $state.raw<ReadonlySet<number>>(NOTHING_FOLDED);

  get folded(): ReadonlySet<number> {
    return this.#folded;
  }

  /** Shows the folds of positional `positionalId`, or none (null: a date view). */
  async show(positionalId: number | null): Promise<void> {
    if (positionalId === this.#positionalId) return;
    this.#positionalId = positionalId;
    this.#folded = NOTHING_FOLDED;
    if (positionalId === null) return;
    const ids = await getFoldedNotes(positionalId).catch(
      logFailureAndUse('reading the folded notes', []),
    );
    // Another positional may have been shown while this one's folds were read.
    if (this.#positionalId === positionalId) this.#folded = new Set(ids);
  }

  /**
   * Folds note `noteId` or unfolds it. Only ids of notes in `present` are kept, so folds of notes
   * deleted since do not pile up in the settings.
   */
  toggle(noteId: number, present: (id: number) => boolean): void {
    const next = new Set([...this.#folded].filter(present));
    if (this.#folded.has(noteId)) next.delete(noteId);
    else next.add(noteId);
    this.#set(next);
  }

  /** Unfolds these notes (the branches that hide a note the page must show). */
  unfold(noteIds: readonly number[]): void {
    if (noteIds.length === 0) return;
    const next = new Set(this.#folded);
    for (const id of noteIds) next.delete(id);
    this.#set(next);
  }

  #set(next: ReadonlySet<number>): void {
    this.#folded = next;
    if (this.#positionalId !== null) void setFoldedNotes(this.#positionalId, [...next]);
  }
}
