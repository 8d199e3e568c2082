import { getCollectionNotesPage, getPositionedNotesPage } from '../shared/data';
import type { DateViewNote, PositionedNoteRow } from '../shared/data/rows';
import type { CollectionNotes } from './collection-notes.svelte';
import { isDateView, type ViewOption } from './view-resolution';

type ViewRow = DateViewNote | PositionedNoteRow;

/** How many notes are read at a time: the first page fills a window, the rest come in larger ones. */
export interface PageSizes {
  first: number;
  rest: number;
}

// More notes than the tallest window shows, then pages whose answers stay a few megabytes: one
// answer of a hundred thousand notes held the host and the web view at twice their memory.
const DEFAULT_PAGES: PageSizes = { first: 100, rest: 10_000 };

/** How a load shows its notes. */
export type LoadShowing =
  /** The first page at once, the rest appended as it is read (a view opened). */
  | 'progressively'
  /** All of them once everything is read (a list read again, which must not shrink meanwhile). */
  | 'at once';

/**
 * Reads the notes of a view of one collection into the page's list, a page at a time in the
 * view's order. Loads may answer in any order; each asked for gets a ticket, and only the latest
 * one fills the list.
 */
export class ViewLoader {
  #ticket = 0;
  #loading = $state(false);
  #loaded: Promise<void> = Promise.resolve();
  #markLoaded: () => void = () => undefined;
  readonly #collectionId: number;
  readonly #notes: CollectionNotes;
  readonly #pages: PageSizes;

  constructor(collectionId: number, notes: CollectionNotes, pages: PageSizes = DEFAULT_PAGES) {
    this.#collectionId = collectionId;
    this.#notes = notes;
    this.#pages = pages;
  }

  /** Whether the latest load asked for has not read all its notes yet. */
  get loading(): boolean {
    return this.#loading;
  }

  /** Settles once no load is under way: the list holds every note of its view (or a read failed). */
  whenLoaded(): Promise<void> {
    return this.#loaded;
  }

  /**
   * Reads the view's notes and shows them, unless a later load was asked for meanwhile. Answers
   * whether this load is still the latest once every note is read; fails when a read fails.
   */
  async load(view: ViewOption, showing: LoadShowing = 'progressively'): Promise<boolean> {
    const ticket = ++this.#ticket;
    this.#startLoading();
    try {
      const outline = !isDateView(view);
      const gathered: ViewRow[] = [];
      let limit = showing === 'progressively' ? this.#pages.first : this.#pages.rest;
      let rows = await this.#page(view, null, limit);
      for (let first = true; ; first = false) {
        if (ticket !== this.#ticket) return false;
        if (showing === 'at once') for (const row of rows) gathered.push(row);
        else if (first) this.#notes.showRows(rows, outline);
        else this.#notes.appendRows(rows);
        const last = rows.at(-1);
        if (rows.length < limit || last === undefined) break;
        limit = this.#pages.rest;
        rows = await this.#page(view, last, limit);
      }
      if (showing === 'at once') this.#notes.showRows(gathered, outline);
    } finally {
      if (ticket === this.#ticket) this.#stopLoading();
    }
    return true;
  }

  #page(view: ViewOption, after: ViewRow | null, limit: number): Promise<ViewRow[]> {
    return isDateView(view)
      ? getCollectionNotesPage(this.#collectionId, view.sort, after as DateViewNote | null, limit)
      : getPositionedNotesPage(view.id, after as PositionedNoteRow | null, limit);
  }

  #startLoading(): void {
    if (this.#loading) return;
    this.#loading = true;
    this.#loaded = new Promise((resolve) => (this.#markLoaded = resolve));
  }

  #stopLoading(): void {
    this.#loading = false;
    this.#markLoaded();
  }
}
