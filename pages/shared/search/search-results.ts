import type { SearchHit } from '../data/search';

/** Marks around the matched words in an excerpt (characters no note text holds). */
export const MATCH_START = '\u0002';
export const MATCH_END = '\u0003';

/** A piece of an excerpt: matched words or the text between them. */
export interface ExcerptPart {
  text: string;
  matched: boolean;
}

/** The notes found in one collection, in the order found. */
export interface ResultGroup {
  collectionId: number;
  collectionName: string;
  hits: SearchHit[];
}

/**
 * The hits grouped by collection: the groups in the order of their best hit, each holding its
 * hits best first.
 */
export function groupByCollection(hits: readonly SearchHit[]): ResultGroup[] {
  const groups = new Map<number, ResultGroup>();
  for (const hit of hits) {
    let group = groups.get(hit.collectionId);
    if (!group) {
      group = { collectionId: hit.collectionId, collectionName: hit.collectionName, hits: [] };
      groups.set(hit.collectionId, group);
    }
    group.hits.push(hit);
  }
  return [...groups.values()];
}

/** The hits in the order they are shown (collection by collection), which Up and Down follow. */
export function shownOrder(groups: readonly ResultGroup[]): SearchHit[] {
  return groups.flatMap((group) => group.hits);
}

/**
 * The first `count` hits of the order shown, still grouped: the groups cut where that many hits
 * have been taken (a group with none left out).
 */
export function firstHits(groups: readonly ResultGroup[], count: number): ResultGroup[] {
  const taken: ResultGroup[] = [];
  let left = count;
  for (const group of groups) {
    if (left <= 0) break;
    taken.push(group.hits.length <= left ? group : { ...group, hits: group.hits.slice(0, left) });
    left -= group.hits.length;
  }
  return taken;
}

/** The excerpt split at its match marks, on one line (its line breaks and tabs made spaces). */
export function excerptParts(excerpt: string): ExcerptPart[] {
  const parts: ExcerptPart[] = [];
  const push = (text: string, matched: boolean) => {
    if (text) parts.push({ text: text.replace(/\s+/gu, ' '), matched });
  };
  let rest = excerpt;
  while (rest) {
    const start = rest.indexOf(MATCH_START);
    if (start < 0) break;
    const end = rest.indexOf(MATCH_END, start + 1);
    push(rest.slice(0, start), false);
    push(rest.slice(start + 1, end < 0 ? undefined : end), true);
    rest = end < 0 ? '' : rest.slice(end + 1);
  }
  push(rest, false);
  return parts;
}
