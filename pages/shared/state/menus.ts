import { LabelStyle, SortOrder } from './enums';
import type { LabelOption } from './themes';

/** The labels a theme level can draw, in menu order. */
export const labelMenu: readonly LabelOption[] = [
  { name: 'Bullets', value: LabelStyle.Disc, demo: '&#9679;, &#9679;' },
  { name: 'Squares', value: LabelStyle.Square, demo: '&#9632;, &#9632;' },
  { name: 'Circles', value: LabelStyle.Circle, demo: '&#9675;, &#9675;' },
  { name: 'Arrows', value: LabelStyle.Arrow, demo: '&rarr;, &rarr;' },
  { name: 'Diamonds', value: LabelStyle.Diamond, demo: '&#9670;, &#9670;' },
  { name: 'Carets', value: LabelStyle.Caret, demo: '&#9655;, &#9655;' },
  { name: 'Roman Numerals (Uppercase)', value: LabelStyle.RomanCaps, demo: 'I, II' },
  { name: 'Roman Numerals (Lowercase)', value: LabelStyle.RomanLowers, demo: 'i, ii' },
  { name: 'Alphabet (Uppercase)', value: LabelStyle.AlphabetCaps, demo: 'A, B' },
  { name: 'Alphabet (Lowercase)', value: LabelStyle.AlphabetLowers, demo: 'a, b' },
  { name: 'Numbered', value: LabelStyle.Numerals, demo: '1, 2' },
];

/** An editing mode of the collection page. */
export interface EditMode {
  id: number;
  name: string;
  /** CSS class colouring the mode's name. */
  class: string;
  /** Class list of the mode's icon. */
  icon: string;
}

export const editModes: readonly EditMode[] = [
  { id: 1, name: 'Append', class: 'append', icon: 'bi bi-plus' },
  { id: 2, name: 'Free-Edit', class: 'editing', icon: 'bi bi-pen smallIcon' },
  { id: 3, name: 'Read-Only', class: 'readOnly', icon: 'bi bi-lock smallIcon' },
];

/** A date order of the view menu. */
export interface SortOption {
  id: number;
  name: string;
  icon: string;
  isSortable: true;
  sort: SortOrder;
}

/** A positional listed in the view menu's third group; its id is the positional's id. */
export interface PositionalOption {
  id: number;
  name: string;
  created_at: string;
  last_open: string | null;
  isSortable: false;
}

export interface SortGroup {
  id: number;
  name: string;
  icon: string;
  options: (SortOption | PositionalOption)[];
}

export const POSITIONAL_GROUP_ID = 3;

/**
 * The collection page's view menu. One shared object: the third group holds the positionals of
 * the collection loaded last (`setSortMenuPositionals`). An option is found by (group id, option id).
 */
export const sortMenu: SortGroup[] = [
  {
    id: 1,
    name: 'Date Added:',
    icon: 'bi bi-calendar3',
    options: [
      {
        id: 1,
        name: 'Old to New',
        icon: 'bi bi-sort-numeric-down',
        isSortable: true,
        sort: SortOrder.DateAddedAscending,
      },
      {
        id: 2,
        name: 'New to Old',
        icon: 'bi bi-sort-numeric-up-alt',
        isSortable: true,
        sort: SortOrder.DateAddedDescending,
      },
    ],
  },
  {
    id: 2,
    name: 'Date Modified:',
    icon: 'bi bi-calendar3',
    options: [
      {
        id: 3,
        name: 'Old to New',
        icon: 'bi bi-sort-numeric-down',
        isSortable: true,
        sort: SortOrder.DateModifiedAscending,
      },
      {
        id: 4,
        name: 'New to Old',
        icon: 'bi bi-sort-numeric-up-alt',
        isSortable: true,
        sort: SortOrder.DateModifiedDescending,
      },
    ],
  },
  { id: POSITIONAL_GROUP_ID, name: 'Positional:', icon: 'bi bi-list-ol', options: [] },
];

/** Makes the given positional rows, and only those, the options of the "Positional:" group. */
export function setSortMenuPositionals(
  positionals: readonly Omit<PositionalOption, 'isSortable'>[],
): PositionalOption[] {
  const options = positionals.map((row) => ({ ...row, isSortable: false as const }));
  const group = sortMenu.find((candidate) => candidate.id === POSITIONAL_GROUP_ID);
  if (group) group.options = options;
  return options;
}
