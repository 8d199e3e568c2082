import { POSITIONAL_GROUP_ID } from './menus';

/** The collection page's remembered choices for one collection. */
export interface CollectionView {
  /** The collection's id; it also forms the settings key. */
  id: number;
  /** The collection's name when the record was first made. */
  name: string;
  /** Id of an entry of `editModes`. */
  editModeId: number;
  /** Id of a `sortMenu` group. */
  viewCategoryId: number;
  /**
   * Option id within that group: a date order 1 to 4, or a positional's id in group 3 (read it as
   * such through `shownPositionalId`). The stored name stays: it is a key of stored settings.
   */
  viewModeId: number;
  /** Id of the theme used for positionals. */
  themeId: number;
}

/** What a collection without a stored record shows: Append, date added old to new, theme 1. */
export function defaultCollectionView(collection: { id: number; name: string }): CollectionView {
  return {
    id: collection.id,
    name: collection.name,
    editModeId: 1,
    viewCategoryId: 1,
    viewModeId: 1,
    themeId: 1,
  };
}

/** The id of the positional the view shows, or null when it shows a date order. */
export function shownPositionalId(view: CollectionView | null | undefined): number | null {
  return view?.viewCategoryId === POSITIONAL_GROUP_ID ? view.viewModeId : null;
}
