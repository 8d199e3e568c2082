import { SortOrder } from '../shared/state/enums';

interface Dated {
  created_at: string;
  updated_at: string;
}

const STORED_DATE = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$/;

/**
 * The moment a stored local-time date (YYYY-MM-DD HH:MM:SS) denotes, in milliseconds. An entry
 * not stored yet has no date; it counts as newer than every stored one.
 */
export function storedMoment(text: string): number {
  const parts = STORED_DATE.exec(text);
  if (!parts) return Number.POSITIVE_INFINITY;
  const [year, month, day, hours, minutes, seconds] = parts.slice(1).map(Number) as [
    number,
    number,
    number,
    number,
    number,
    number,
  ];
  return new Date(year, month - 1, day, hours, minutes, seconds).getTime();
}

const sortKeys: Readonly<Record<SortOrder, { field: keyof Dated; direction: 1 | -1 }>> = {
  [SortOrder.DateAddedAscending]: { field: 'created_at', direction: 1 },
  [SortOrder.DateAddedDescending]: { field: 'created_at', direction: -1 },
  [SortOrder.DateModifiedAscending]: { field: 'updated_at', direction: 1 },
  [SortOrder.DateModifiedDescending]: { field: 'updated_at', direction: -1 },
};

/**
 * A number that orders stored local-time dates as `storedMoment` does, read from the text's digits
 * alone (YYYYMMDDhhmmss), without making a date: a hundred thousand of them are read within a
 * frame. Text that is not a stored date counts as not stored yet, after every stored one.
 */
export function dateOrderKey(text: string): number {
  if (text.length !== 19 || !STORED_DATE.test(text)) return Number.POSITIVE_INFINITY;
  let key = 0;
  for (let at = 0; at < 19; at++) {
    const code = text.charCodeAt(at);
    if (code >= 48 && code <= 57) key = key * 10 + (code - 48);
  }
  return key;
}

/**
 * Re-orders the entries in place by the dates of `sort`. The sort is stable: entries with equal
 * times (dates have a resolution of one second) keep their current relative order. Each date is
 * read once into a typed array and places are sorted by it, so a long list (a hundred thousand
 * notes) is re-ordered within a few frames.
 */
export function sortByDate<T extends Dated>(entries: T[], sort: SortOrder): void {
  const { field, direction } = sortKeys[sort];
  const keys = new Float64Array(entries.length);
  entries.forEach((entry, at) => (keys[at] = dateOrderKey(entry[field])));
  const places = new Uint32Array(entries.length).map((_, at) => at);
  places.sort((a, b) => {
    const [first, second] = [keys[a] as number, keys[b] as number];
    // Two unstored entries (both infinite) are equal; equal times keep their order.
    if (first === second) return a - b;
    return (first < second ? -1 : 1) * direction;
  });
  const before = [...entries];
  places.forEach((from, to) => (entries[to] = before[from] as T));
}
