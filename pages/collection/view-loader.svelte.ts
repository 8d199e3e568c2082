import { getCollectionNotes, getPositionedNotes } from '../shared/data';
import type { CollectionNotes } from './collection-notes.svelte';
import { isDateView, type ViewOption } from './view-resolution';

/**
 * Reads the notes of a view of one collection into the page's list. Loads may answer in any
 * order; each asked for gets a ticket, and only the latest one fills the list.
 */
export class ViewLoader {
  #ticket = 0;
  #loading = false;
  readonly #collectionId: number;
  readonly #notes: CollectionNotes;

  constructor(collectionId: number, notes: CollectionNotes) {
    this.#collectionId = collectionId;
    this.#notes = notes;
  }

  /** Whether the latest load asked for has not answered yet. */
  get loading(): boolean {
    return this.#loading;
  }

  /**
   * Reads the view's notes and shows them, unless a later load was asked for meanwhile. Answers
   * whether this load is still the latest once it is done; fails when the read fails.
   */
  async load(view: ViewOption): Promise<boolean> {
    const ticket = ++this.#ticket;
    this.#loading = true;
    try {
      const rows = isDateView(view)
        ? await getCollectionNotes(this.#collectionId, view.sort)
        : await getPositionedNotes(view.id);
      if (ticket !== this.#ticket) return false;
      this.#notes.showRows(rows, !isDateView(view));
    } finally {
      if (ticket === this.#ticket) this.#loading = false;
    }
    return ticket === this.#ticket;
  }
}
