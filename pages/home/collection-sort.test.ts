import { describe, expect, it } from 'vitest';
import {
  caretClass,
  nextSortState,
  SortColumn,
  sortCollections,
  type SortState,
} from './collection-sort';

// In database order (last open, newest first, never opened last). The names mix capitals, small
// letters and a non-ASCII letter, where a locale-aware sort would disagree with character codes.
const fixture = () => [
  { name: 'banana', note_count: 2, last_open: '2024-03-01 09:00:00' },
  { name: 'Cherry', note_count: 10, last_open: '2024-02-29 23:59:59' },
  { name: 'Äpfel', note_count: 1, last_open: '2024-02-29 09:00:00' },
  { name: 'apple', note_count: 0, last_open: '2023-12-31 08:00:00' },
  { name: 'Zebra', note_count: 5, last_open: null },
];

const names = (list: { name: string }[]) => list.map((c) => c.name);

describe('sortCollections', () => {
  it.each<[SortState, string[]]>([
    [0, ['Cherry', 'Zebra', 'apple', 'banana', 'Äpfel']],
    [1, ['Äpfel', 'banana', 'apple', 'Zebra', 'Cherry']],
    [2, ['apple', 'Äpfel', 'banana', 'Zebra', 'Cherry']],
    [3, ['Cherry', 'Zebra', 'banana', 'Äpfel', 'apple']],
    [4, ['banana', 'Cherry', 'Äpfel', 'apple', 'Zebra']],
    [5, ['Zebra', 'apple', 'Äpfel', 'Cherry', 'banana']],
  ])('state %i orders %j', (state, expected) => {
    expect(names(sortCollections(fixture(), state))).toEqual(expected);
  });

  it('sorts the list it is given in place', () => {
    const list = fixture();
    const sorted = sortCollections(list, 0);
    expect(sorted).toBe(list);
    expect(names(list)[0]).toBe('Cherry');
  });

  it('puts the database order back with state 4 after another sort', () => {
    const list = sortCollections(fixture(), 1);
    expect(names(sortCollections(list, 4))).toEqual(names(fixture()));
  });
});

describe('nextSortState', () => {
  it.each<[SortState, SortColumn, SortState]>([
    [4, SortColumn.Name, 0],
    [0, SortColumn.Name, 1],
    [1, SortColumn.Name, 0],
    [1, SortColumn.Notes, 2],
    [2, SortColumn.Notes, 3],
    [3, SortColumn.Notes, 2],
    [3, SortColumn.LastOpen, 4],
    [4, SortColumn.LastOpen, 5],
    [5, SortColumn.LastOpen, 4],
    [5, SortColumn.Name, 0],
  ])('from %i a click on column %i gives %i', (state, column, next) => {
    expect(nextSortState(state, column)).toBe(next);
  });
});

describe('caretClass', () => {
  const DOWN = 'bi bi-caret-down-fill';
  const UP = 'bi bi-caret-up-fill';

  it.each<[SortState, (string | null)[]]>([
    [0, [DOWN, null, null]],
    [1, [UP, null, null]],
    [2, [null, DOWN, null]],
    [3, [null, UP, null]],
    [4, [null, null, DOWN]],
    [5, [null, null, UP]],
  ])('state %i shows %j on Name, Notes, Last Open', (state, carets) => {
    const columns = [SortColumn.Name, SortColumn.Notes, SortColumn.LastOpen];
    expect(columns.map((column) => caretClass(state, column))).toEqual(carets);
  });
});

describe('never-opened collections', () => {
  const list = () => [
    { name: 'never A', note_count: 0, last_open: null },
    { name: 'opened', note_count: 0, last_open: '2024-01-01 00:00:00' },
    { name: 'never B', note_count: 0, last_open: null },
  ];

  it('go last with newest first and first with oldest first', () => {
    expect(names(sortCollections(list(), 4)).slice(0, 1)).toEqual(['opened']);
    expect(names(sortCollections(list(), 5)).slice(2)).toEqual(['opened']);
  });
});
