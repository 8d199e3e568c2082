import { SortOrder } from '../state/enums';

// The ORDER BY text of each sort order. It is the only SQL the layer splices into a statement,
// and it comes from this table alone, never from a caller's text.
const sortClause: Readonly<Record<SortOrder, string>> = {
  [SortOrder.DateAddedAscending]: 'created_at',
  [SortOrder.DateAddedDescending]: 'created_at DESC',
  [SortOrder.DateModifiedAscending]: 'updated_at',
  [SortOrder.DateModifiedDescending]: 'updated_at DESC',
};

/** The ORDER BY clause of `sort`; anything that is not one of the four orders is refused. */
export function orderByClause(sort: SortOrder): string {
  if (!Object.hasOwn(sortClause, sort)) throw new Error(`Unknown sort order: ${String(sort)}.`);
  return sortClause[sort];
}
