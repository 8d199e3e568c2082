// Fixed numeric values: they are stored in the settings file and the sort menu, so they never change.

/** How the list label of a positioned note is drawn. */
export enum LabelStyle {
  RomanCaps = 0,
  AlphabetCaps = 1,
  Numerals = 2,
  AlphabetLowers = 3,
  RomanLowers = 4,
  Disc = 5,
  Circle = 6,
  Square = 7,
  Arrow = 8,
  Diamond = 9,
  Caret = 10,
}

/** Order of a collection's notes: by creation or by last change, oldest or newest first. */
export enum SortOrder {
  DateAddedAscending = 0,
  DateAddedDescending = 1,
  DateModifiedAscending = 2,
  DateModifiedDescending = 3,
}

/** Why a note asks the collection page to move the editing focus. */
export enum FocusMove {
  Enter = 0,
  ArrowDown = 1,
  ArrowUp = 2,
  AfterDelete = 3,
}

/** What a rename or delete dialog of the collection page acts on. */
export enum ChangeTarget {
  Positional = 0,
  Collection = 1,
}

/** What the copy dialog does with the selected notes. */
export enum CopyAction {
  CopyToPositional = 0,
  CopyToCollection = 1,
  CutToCollection = 2,
  DuplicateToPositional = 3,
}
