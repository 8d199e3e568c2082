import { SortOrder } from '../state/enums';

// The ORDER BY text of each sort order. It is the only SQL the layer splices into a statement,
// and it comes from this table alone, never from a caller's text.
const sortClause: Readonly<Record<SortOrder, string>> = {
  [SortOrder.Date_Added_Asc]: 'created_at',
  [SortOrder.Date_Added_Dsc]: 'created_at DESC',
  [SortOrder.Date_Modified_Asc]: 'updated_at',
  [SortOrder.Date_Modified_Dsc]: 'updated_at DESC',
};

/** The ORDER BY clause of `sort`; anything that is not one of the four orders is refused. */
export function orderByClause(sort: SortOrder): string {
  if (!Object.hasOwn(sortClause, sort)) throw new Error(`Unknown sort order: ${String(sort)}.`);
  return sortClause[sort];
}
