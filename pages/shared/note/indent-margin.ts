import type { Theme } from '../state/themes';
import { isPositionedEntry, type NoteEntry } from './note-entry';
import { levelThemes } from './theme-levels';

/**
 * The note holder's inline style in a positional: a level's own `marginLeft` is absolute, the
 * default's is per indent step. Independent of `maxIndents`, so a note deeper than the limit
 * keeps its place in the outline. Nothing for a note that is not positioned.
 */
export function indentMargin(entry: NoteEntry, theme: Theme): string | undefined {
  if (!isPositionedEntry(entry)) return undefined;
  const { level, fallback } = levelThemes(entry, theme);
  let margin = 0;
  if (typeof level?.marginLeft === 'number') margin = level.marginLeft;
  else if (typeof fallback?.marginLeft === 'number') {
    margin = fallback.marginLeft * (entry.indents ?? 0);
  }
  return `margin-left:${margin}px;`;
}
