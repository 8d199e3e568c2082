import { writable } from 'svelte/store';

// Values the root layout and the pages hand to each other; they live as long as the document.
// Setting a store to a primitive equal to the one it holds notifies nobody; setting an object,
// an array or a function always notifies (the rule of Svelte's `writable`).

/** The collection the collection page is to show. */
export interface CollectionTarget {
  id: number;
  name: string;
  /** A note to show: scrolled into view and focused (a search result the user opened). */
  noteId?: number;
}

/** Text in the middle of the title bar. */
export const pageTitle = writable('');

/** True for the dark colour set, false for the light one. */
export const darkMode = writable(true);

/** Whether the title bar shows the Create Collection dialog. */
export const showCreateCollection = writable(false);

/** Id of the theme the theme editor is to open; null until `openThemeEditor`. */
export const themeToEdit = writable<number | null>(null);

/** The collection the collection page is to show; null until `openCollection`. */
export const collectionToOpen = writable<CollectionTarget | null>(null);
