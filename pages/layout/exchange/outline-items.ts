// The outline a Markdown or OPML file holds, as the exchange code reads and writes it.

/** One note of an outline: its sanitised markup and its depth (0 at the top level). */
export interface OutlineItem {
  markup: string;
  depth: number;
}

/**
 * The deepest nesting a file may hold. Far past any theme's levels, yet it keeps a hostile file
 * from making a reader walk, or a writer indent, without end.
 */
export const MAX_OUTLINE_DEPTH = 100;

export const TOO_DEEP = `This outline is nested more than ${MAX_OUTLINE_DEPTH} levels deep.`;
export const NO_ITEMS = 'This file holds no notes to import.';

/** An outline read from a file: its notes in order and, when the file names one, its title. */
export interface ReadOutline {
  items: OutlineItem[];
  title: string | null;
  /** Per depth, whether the file numbers that level's items (Markdown only; empty otherwise). */
  orderedDepths: boolean[];
}
