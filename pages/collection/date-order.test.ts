import { describe, expect, it } from 'vitest';
import { SortOrder } from '../shared/state/enums';
import { dateOrderKey, sortByDate, storedMoment } from './date-order';

interface Row {
  id: number;
  created_at: string;
  updated_at: string;
}

const row = (id: number, created_at: string, updated_at = created_at): Row => ({
  id,
  created_at,
  updated_at,
});

// Held in "Old to New" order by date added: 2 and 3 were made in the same second.
const held = () => [
  row(1, '2024-03-09 08:00:00', '2024-03-10 09:00:00'),
  row(2, '2024-03-09 08:00:05', '2024-03-09 08:00:05'),
  row(3, '2024-03-09 08:00:05', '2024-03-11 07:00:00'),
  row(4, '2024-03-10 23:59:59', '2024-03-10 23:59:59'),
];

describe('sortByDate', () => {
  it.each([
    [SortOrder.DateAddedAscending, [1, 2, 3, 4]],
    // Same-second notes keep their relative order, so 2 stays before 3.
    [SortOrder.DateAddedDescending, [4, 2, 3, 1]],
    [SortOrder.DateModifiedAscending, [2, 1, 4, 3]],
    [SortOrder.DateModifiedDescending, [3, 4, 1, 2]],
  ])('sort %i orders the held entries as %j', (sort, ids) => {
    const entries = held();
    sortByDate(entries, sort);
    expect(entries.map((entry) => entry.id)).toEqual(ids);
  });

  it('re-orders the same array, entries and all', () => {
    const entries = held();
    const [first] = entries;
    sortByDate(entries, SortOrder.DateAddedDescending);
    expect(entries.at(-1)).toBe(first);
  });

  it.each([SortOrder.DateAddedAscending, SortOrder.DateAddedDescending])(
    'sort %i of many entries, most sharing a second with others, matches a stable sort',
    (sort) => {
      // A fixed pseudo-random mix: 2,000 entries over 40 distinct seconds and unsaved ones.
      let seed = 7;
      const next = () => (seed = (seed * 48271) % 2147483647);
      const entries = Array.from({ length: 2000 }, (_, id) => {
        const second = next() % 41;
        return row(id, second === 40 ? '' : `2024-03-09 08:00:${String(second).padStart(2, '0')}`);
      });
      const direction = sort === SortOrder.DateAddedAscending ? 1 : -1;
      const key = (entry: Row) => (entry.created_at ? Number(entry.created_at.slice(-2)) : 99);
      const expected = [...entries].sort((a, b) => (key(a) - key(b)) * direction).map((e) => e.id);
      sortByDate(entries, sort);
      expect(entries.map((entry) => entry.id)).toEqual(expected);
    },
  );

  it('compares moments, not text, and puts unsaved entries after every stored one', () => {
    const entries = [row(1, ''), row(2, '2024-12-31 23:00:00'), row(3, '2025-01-01 00:00:00')];
    sortByDate(entries, SortOrder.DateAddedAscending);
    expect(entries.map((entry) => entry.id)).toEqual([2, 3, 1]);
    sortByDate(entries, SortOrder.DateAddedDescending);
    expect(entries.map((entry) => entry.id)).toEqual([1, 3, 2]);
  });
});

describe('storedMoment', () => {
  it('reads local time with a resolution of one second', () => {
    expect(storedMoment('2023-05-18 14:03:09')).toBe(new Date(2023, 4, 18, 14, 3, 9).getTime());
  });

  it.each(['', '2023-05-18', 'yesterday'])('counts "%s" as not stored yet', (text) => {
    expect(storedMoment(text)).toBe(Number.POSITIVE_INFINITY);
  });
});

describe('dateOrderKey', () => {
  it('orders stored dates as their moments do', () => {
    const dates = [
      '2023-05-18 14:03:09',
      '2023-05-18 14:03:10',
      '2023-05-19 00:00:00',
      '2023-12-31 23:59:59',
      '2024-01-01 00:00:00',
      '2024-02-29 12:00:00',
    ];
    const byKey = [...dates].sort((a, b) => dateOrderKey(a) - dateOrderKey(b));
    const byMoment = [...dates].sort((a, b) => storedMoment(a) - storedMoment(b));
    expect(byKey).toEqual(byMoment);
    expect(byKey).toEqual(dates);
  });

  it.each(['', '2023-05-18', 'yesterday', '2023-05-18T14:03:09', '2023-05-18 14:03:09Z'])(
    'puts "%s" after every stored date',
    (text) => {
      expect(dateOrderKey(text)).toBe(Number.POSITIVE_INFINITY);
    },
  );
});
