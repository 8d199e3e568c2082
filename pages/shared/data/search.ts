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
 * How many of a query's matches are ranked at most: its newest. Ranking costs each match the
 * reading of its word positions (about 2 µs), so a word matching a tenth of 100,000 notes took
 * 20–35 ms to rank, longer than a frame, on every typed key; the newest 2,000 take 4–8 ms. A
 * query matching more notes than that is too broad for its 50 best to mean much.
 */
const RANKED_MATCHES = 2000;

/**
 * The notes matching `match` (an index query, see toMatchExpression), at most `limit`: best
 * first among the newest RANKED_MATCHES matches, or newest first for a query matching too broadly
 * to rank at all (see matchesBroadly); only those of collection `collectionId` when given.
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
  const values = [match, limit, collectionId, MATCH_START, MATCH_END, RANKED_MATCHES - 1];
  // A note's id is its entry's rowid, which the index keeps its matches in order of.
  const newestRanked =
    order === 'best'
      ? `AND notes_search.rowid >= coalesce((
           SELECT s.rowid FROM notes_search s JOIN notes n ON n.id = s.rowid
           WHERE s.notes_search MATCH $1 ${inCollection}
           ORDER BY s.rowid DESC LIMIT 1 OFFSET $6), 0)`
      : '';
  return notesDb.select<SearchHit[]>(
    `SELECT n.id AS noteId, n.collection_id AS collectionId, c.name AS collectionName,
       snippet(notes_search, 0, $4, $5, '…', ${EXCERPT_WORDS}) AS excerpt
     FROM notes_search
     JOIN notes n ON n.id = notes_search.rowid
     JOIN collections c ON c.id = n.collection_id
     WHERE notes_search MATCH $1 ${inCollection} ${newestRanked}
     ORDER BY ${order === 'best' ? 'rank' : 'notes_search.rowid DESC'}
     LIMIT $2`,
    values,
  );
}
