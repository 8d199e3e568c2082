import type { LabelStyle } from '../state/enums';
import type { NoteTheme, Theme } from '../state/themes';
import { labelText } from './labels';
import { isPositionedEntry, type NoteEntry } from './note-entry';

/** The entry of the note's level (`level`, possibly missing) and the theme's `default`. */
export interface LevelThemes {
  level: NoteTheme | undefined;
  fallback: NoteTheme | undefined;
}

export function levelThemes(entry: NoteEntry, theme: Theme): LevelThemes {
  return { level: theme.noteThemes?.[entry.indents ?? 0], fallback: theme.default };
}

/** A note deeper than the theme's limit gets no theme styling. */
export function exceedsIndentLimit(entry: NoteEntry, theme: Theme): boolean {
  return (entry.indents ?? 0) > theme.maxIndents;
}

/** A style field counts as set when it is present and neither empty nor 0. */
export function isSet<T>(value: T | undefined | null | '' | 0): value is T {
  return value !== undefined && value !== null && value !== '' && value !== 0;
}

/** The label style of the note's level: the level's own label wins over the default's. */
export function levelLabelStyle(entry: NoteEntry, theme: Theme): LabelStyle | null {
  const { level, fallback } = levelThemes(entry, theme);
  return level?.label?.value ?? fallback?.label?.value ?? null;
}

/** What stands before a note: nothing, the over-the-limit warning, or its label's markup. */
export type ShownLabel =
  { kind: 'none' } | { kind: 'overLimit' } | { kind: 'text'; markup: string };

export const OVER_LIMIT_TOOLTIP =
  'Note indents exceeds theme indent limit. To fix either edit the theme indent limit or unindent this note.';

export function shownLabel(
  entry: NoteEntry,
  theme: Theme | null,
  positionalView: boolean,
): ShownLabel {
  if (!theme || !positionalView || !isPositionedEntry(entry) || !entry.label) {
    return { kind: 'none' };
  }
  if (exceedsIndentLimit(entry, theme)) return { kind: 'overLimit' };
  const style = levelLabelStyle(entry, theme);
  if (style === null) return { kind: 'none' };
  return { kind: 'text', markup: labelText(entry.label, style) };
}
