import { MATCH_END, MATCH_START } from '../search/search-results';
import { notesDb } from './notes-db';

/** How many words an excerpt shows around the match. */
const EXCERPT_WORDS = 14;

/** A note found by a search, best match first. */
export interface SearchHit {
  noteId: number;
  collectionId: number;
  collectionName: string;
  /** The note's text around its best match, the matched words between MATCH_START and MATCH_END. */
  excerpt: string;
}

/**
 * The notes matching `match` (an index query, see toMatchExpression), at most `limit`: best
 * first, or newest first for a query matching too broadly to rank (see matchesBroadly); only
 * those of collection `collectionId` when given.
 */
export function searchNotes(
  match: string,
  {
    collectionId = null,
    limit,
    order = 'best',
  }: { collectionId?: number | null; limit: number; order?: 'best' | 'newest' },
): Promise<SearchHit[]> {
  const inCollection = collectionId === null ? '' : 'AND n.collection_id = $3';
  const values = [match, limit, collectionId, MATCH_START, MATCH_END];
  return notesDb.select<SearchHit[]>(
    `SELECT n.id AS noteId, n.collection_id AS collectionId, c.name AS collectionName,
       snippet(notes_search, 0, $4, $5, '…', ${EXCERPT_WORDS}) AS excerpt
     FROM notes_search
     JOIN notes n ON n.id = notes_search.rowid
     JOIN collections c ON c.id = n.collection_id
     WHERE notes_search MATCH $1 ${inCollection}
     ORDER BY ${order === 'best' ? 'rank' : 'notes_search.rowid DESC'}
     LIMIT $2`,
    values,
  );
}
