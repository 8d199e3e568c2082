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

/** The first place in the ascending `sorted` whose value is not below (or, `after`, above) `value`. */
function boundOf(sorted: Float64Array, value: number, after: boolean): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    const there = sorted[middle] as number;
    if (there < value || (after && there === value)) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * Re-orders the entries in place by the dates of `sort`. The sort is stable: entries with equal
 * times (dates have a resolution of one second) keep their current relative order. Each date is
 * read once into a typed array that is sorted natively (a comparator called a couple of million
 * times took most of a sort of a hundred thousand notes); an entry's place is where its date's
 * run starts in the sorted dates, plus the entries of that date placed before it.
 */
export function sortByDate<T extends Dated>(entries: T[], sort: SortOrder): void {
  const { field, direction } = sortKeys[sort];
  const count = entries.length;
  const keys = new Float64Array(count);
  for (let at = 0; at < count; at++) keys[at] = dateOrderKey((entries[at] as T)[field]);
  const sorted = keys.slice().sort();
  const placedOfRun = new Uint32Array(count);
  const before = entries.slice();
  for (let at = 0; at < count; at++) {
    const key = keys[at] as number;
    const run = boundOf(sorted, key, false);
    const start = direction === 1 ? run : count - boundOf(sorted, key, true);
    entries[start + (placedOfRun[run] as number)++] = before[at] as T;
  }
}
