import { SortOrder } from '../state/enums';

/** The date column a sort order reads. */
export type SortField = 'created_at' | 'updated_at';

interface SortSql {
  field: SortField;
  /** The ORDER BY text; notes of the same second follow their ids, in the order's direction. */
  orderBy: string;
  /** The condition of a note after the one whose date and id are $3 and $4. */
  after: string;
}

// The SQL of each sort order. It is the only SQL the layer splices into a statement, and it comes
// from this table alone, never from a caller's text.
const sortSql: Readonly<Record<SortOrder, SortSql>> = {
  [SortOrder.DateAddedAscending]: {
    field: 'created_at',
    orderBy: 'created_at, id',
    after: '(created_at, id) > ($3, $4)',
  },
  [SortOrder.DateAddedDescending]: {
    field: 'created_at',
    orderBy: 'created_at DESC, id DESC',
    after: '(created_at, id) < ($3, $4)',
  },
  [SortOrder.DateModifiedAscending]: {
    field: 'updated_at',
    orderBy: 'updated_at, id',
    after: '(updated_at, id) > ($3, $4)',
  },
  [SortOrder.DateModifiedDescending]: {
    field: 'updated_at',
    orderBy: 'updated_at DESC, id DESC',
    after: '(updated_at, id) < ($3, $4)',
  },
};

/** The SQL of `sort`; anything that is not one of the four orders is refused. */
export function sortSqlOf(sort: SortOrder): SortSql {
  if (!Object.hasOwn(sortSql, sort)) throw new Error(`Unknown sort order: ${String(sort)}.`);
  return sortSql[sort];
}
