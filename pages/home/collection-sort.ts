// The six sort states of a collections table: three columns, each in two directions.

/**
 * 0 Name A to Z, 1 Name Z to A, 2 Notes fewest first, 3 Notes most first, 4 Last Open newest
 * first (never opened last), 5 Last Open oldest first (never opened first).
 */
export type SortState = 0 | 1 | 2 | 3 | 4 | 5;

export enum SortColumn {
  Name = 0,
  Notes = 1,
  LastOpen = 2,
}

/** A table starts sorted by last open, newest first: the order the database answers in. */
export const INITIAL_SORT_STATE: SortState = 4;

export interface SortableCollection {
  name: string;
  note_count: number;
  last_open: string | null;
}

export function sortColumn(state: SortState): SortColumn {
  return Math.floor(state / 2) as SortColumn;
}

/** A header click: the column's first direction turns to its second, anything else to the first. */
export function nextSortState(state: SortState, column: SortColumn): SortState {
  const first = (column * 2) as SortState;
  return state === first ? ((first + 1) as SortState) : first;
}

/** The caret the column of the sort state shows; null for the other columns. */
export function caretClass(state: SortState, column: SortColumn): string | null {
  if (sortColumn(state) !== column) return null;
  return state % 2 === 0 ? 'bi bi-caret-down-fill' : 'bi bi-caret-up-fill';
}

/** Plain character-code order: capitals before small letters, no locale rules. */
function compareNames(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The moment a "YYYY-MM-DD HH:MM:SS" text names, read as local time. */
export function localMoment(text: string): number {
  const [date = '', time = ''] = text.split(' ');
  const [year = 0, month = 1, day = 1] = date.split('-').map(Number);
  const [hours = 0, minutes = 0, seconds = 0] = time.split(':').map(Number);
  return new Date(year, month - 1, day, hours, minutes, seconds).getTime();
}

function compareLastOpen(a: string | null, b: string | null, newestFirst: boolean): number {
  // Never-opened collections go last when the newest come first, and first otherwise.
  if (a === null || b === null) {
    if (a === b) return 0;
    return (a === null) === newestFirst ? 1 : -1;
  }
  const difference = localMoment(a) - localMoment(b);
  return newestFirst ? -difference : difference;
}

/** Sorts `collections` in place by the sort state and answers it. Equal keys keep their order. */
export function sortCollections<T extends SortableCollection>(
  collections: T[],
  state: SortState,
): T[] {
  switch (state) {
    case 0:
      return collections.sort((a, b) => compareNames(a.name, b.name));
    case 1:
      return collections.sort((a, b) => compareNames(b.name, a.name));
    case 2:
      return collections.sort((a, b) => a.note_count - b.note_count);
    case 3:
      return collections.sort((a, b) => b.note_count - a.note_count);
    case 4:
      return collections.sort((a, b) => compareLastOpen(a.last_open, b.last_open, true));
    case 5:
      return collections.sort((a, b) => compareLastOpen(a.last_open, b.last_open, false));
  }
}
