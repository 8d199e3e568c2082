import type { CollectionTarget } from '../shared/state/stores';
import type { ViewOption } from './view-resolution';

/** What the rename and delete dialogs act on: the collection, and the positional if one is shown. */
export interface ChangeObject {
  collection: CollectionTarget;
  viewMode: ViewOption | null;
}

/** The id and name of the dialog's subject, or null when a positional is asked for but none is shown. */
export function changeSubject(
  object: ChangeObject,
  positional: boolean,
): { id: number; name: string } | null {
  if (!positional) return object.collection;
  const view = object.viewMode;
  return view && !view.isSortable ? view : null;
}
