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
  /** Option id within that group: a date order 1 to 4, or a positional's id in group 3. */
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
