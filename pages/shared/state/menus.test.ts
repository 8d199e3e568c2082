import { afterEach, describe, expect, it } from 'vitest';
import { ChangeTarget, CopyAction, FocusMove, LabelStyle, SortOrder } from './enums';
import { editModes, labelMenu, setSortMenuPositionals, sortMenu } from './menus';

/** The named members of a numeric enum (without TypeScript's reverse entries). */
function members(enumeration: object): [string, unknown][] {
  return Object.entries(enumeration).filter(([name]) => Number.isNaN(Number(name)));
}

describe('enumerations keep their stored numbers', () => {
  it.each([
    [
      'LabelStyle',
      LabelStyle,
      [
        ['RomanCaps', 0],
        ['AlphabetCaps', 1],
        ['Numerals', 2],
        ['AlphabetLowers', 3],
        ['RomanLowers', 4],
        ['Disc', 5],
        ['Circle', 6],
        ['Square', 7],
        ['Arrow', 8],
        ['Diamond', 9],
        ['Caret', 10],
      ],
    ],
    [
      'SortOrder',
      SortOrder,
      [
        ['DateAddedAscending', 0],
        ['DateAddedDescending', 1],
        ['DateModifiedAscending', 2],
        ['DateModifiedDescending', 3],
      ],
    ],
    [
      'FocusMove',
      FocusMove,
      [
        ['Enter', 0],
        ['ArrowDown', 1],
        ['ArrowUp', 2],
        ['AfterDelete', 3],
      ],
    ],
    [
      'ChangeTarget',
      ChangeTarget,
      [
        ['Positional', 0],
        ['Collection', 1],
      ],
    ],
    [
      'CopyAction',
      CopyAction,
      [
        ['CopyToPositional', 0],
        ['CopyToCollection', 1],
        ['CutToCollection', 2],
        ['DuplicateToPositional', 3],
      ],
    ],
  ])('%s', (_name, enumeration, expected) => {
    expect(members(enumeration)).toEqual(expected);
  });
});

describe('fixed menus', () => {
  it('labelMenu lists the eleven labels in menu order', () => {
    expect(labelMenu).toEqual([
      { name: 'Bullets', value: 5, demo: '&#9679;, &#9679;' },
      { name: 'Squares', value: 7, demo: '&#9632;, &#9632;' },
      { name: 'Circles', value: 6, demo: '&#9675;, &#9675;' },
      { name: 'Arrows', value: 8, demo: '&rarr;, &rarr;' },
      { name: 'Diamonds', value: 9, demo: '&#9670;, &#9670;' },
      { name: 'Carets', value: 10, demo: '&#9655;, &#9655;' },
      { name: 'Roman Numerals (Uppercase)', value: 0, demo: 'I, II' },
      { name: 'Roman Numerals (Lowercase)', value: 4, demo: 'i, ii' },
      { name: 'Alphabet (Uppercase)', value: 1, demo: 'A, B' },
      { name: 'Alphabet (Lowercase)', value: 3, demo: 'a, b' },
      { name: 'Numbered', value: 2, demo: '1, 2' },
    ]);
  });

  it('editModes lists Append, Free-Edit and Read-Only', () => {
    expect(editModes).toEqual([
      { id: 1, name: 'Append', class: 'append', icon: 'bi bi-plus' },
      { id: 2, name: 'Free-Edit', class: 'editing', icon: 'bi bi-pen smallIcon' },
      { id: 3, name: 'Read-Only', class: 'readOnly', icon: 'bi bi-lock smallIcon' },
    ]);
  });

  it('sortMenu holds the two date groups and an empty positional group', () => {
    const oldToNew = { name: 'Old to New', icon: 'bi bi-sort-numeric-down', isSortable: true };
    const newToOld = { name: 'New to Old', icon: 'bi bi-sort-numeric-up-alt', isSortable: true };
    expect(sortMenu).toEqual([
      {
        id: 1,
        name: 'Date Added:',
        icon: 'bi bi-calendar3',
        options: [
          { id: 1, ...oldToNew, sort: 0 },
          { id: 2, ...newToOld, sort: 1 },
        ],
      },
      {
        id: 2,
        name: 'Date Modified:',
        icon: 'bi bi-calendar3',
        options: [
          { id: 3, ...oldToNew, sort: 2 },
          { id: 4, ...newToOld, sort: 3 },
        ],
      },
      { id: 3, name: 'Positional:', icon: 'bi bi-list-ol', options: [] },
    ]);
  });
});

describe('setSortMenuPositionals', () => {
  afterEach(() => setSortMenuPositionals([]));

  const row = (id: number, name: string) => ({
    id,
    name,
    created_at: '2024-01-02 03:04:05',
    last_open: null,
  });

  it('replaces the positional group with the rows of the last collection, unsortable', () => {
    setSortMenuPositionals([row(1, 'Old'), row(2, 'Older')]);
    setSortMenuPositionals([row(9, 'Plan')]);
    expect(sortMenu[2]?.options).toEqual([{ ...row(9, 'Plan'), isSortable: false }]);
    expect(sortMenu.slice(0, 2).map((group) => group.options.length)).toEqual([2, 2]);
  });
});
