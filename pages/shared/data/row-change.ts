import type { QueryResult } from '../storage/sql-database';

export const COLLECTION_GONE = 'This collection no longer exists.';
export const POSITIONAL_GONE = 'This positional no longer exists.';

/**
 * The result of a change aimed at one stored row. SQLite answers an UPDATE or DELETE whose row is
 * missing with success and no row changed; that is a failure here (`gone` is its text), so a
 * page never reports a change that did not happen.
 */
export async function changedRow(change: Promise<QueryResult>, gone: string): Promise<QueryResult> {
  const result = await change;
  if (result.rowsAffected === 0) throw new Error(gone);
  return result;
}
