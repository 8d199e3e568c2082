import { navigate } from '../router/router';
import { collectionToOpen, themeToEdit, type CollectionTarget } from './stores';

export { navigate };

/** The path of each page; any other path shows the error page. */
export const pagePaths = {
  home: '/',
  collection: '/collection',
  quickNote: '/quicknote',
  settings: '/settings',
  themeEditor: '/themeeditor',
} as const;

/**
 * Shows the collection page for `collection` (a record with at least `id` and `name`).
 *
 * When the collection page is already shown, the navigation leaves the path as it is and so
 * does not rebuild the page. The store is what restarts it: an object always notifies, even when
 * it is the record the store already holds, so every call reaches the page's subscription. The
 * collection page therefore builds itself from each value of `collectionToOpen` (for instance
 * inside `{#key $collectionToOpen}`), never only once when it is mounted.
 */
export function openCollection(collection: CollectionTarget): void {
  collectionToOpen.set(collection);
  navigate('collection');
}

/** Shows the theme editor on the theme with this id. */
export function openThemeEditor(themeId: number): void {
  themeToEdit.set(themeId);
  navigate('themeeditor');
}
