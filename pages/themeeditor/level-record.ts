import type { NoteTheme, Theme } from '../shared/state/themes';

/** The level that stands for the theme-wide settings (`default`). */
export const THEME_WIDE = -1;

/**
 * The record the editor changes for `level` of `theme`, made to exist first: `default` for the
 * theme-wide level, else entry `level` of `noteThemes`. Entries skipped over in a shorter list
 * are left as holes, which the settings file stores as null and every reader treats as missing.
 */
export function levelRecord(theme: Theme, level: number): NoteTheme {
  if (level === THEME_WIDE) {
    theme.default ??= {};
    return theme.default;
  }
  theme.noteThemes ??= [];
  const levels = theme.noteThemes as (NoteTheme | null | undefined)[];
  while (levels.length < level) levels.push(null);
  const record = levels[level] ?? {};
  levels[level] = record;
  return record;
}
