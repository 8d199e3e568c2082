import { copyTheme, type Theme } from '../shared/state/themes';

/** Ids up to this one are kept for built-in themes, so a user's first theme gets 21. */
const LAST_RESERVED_ID = 20;

/** Indent levels a new empty theme styles: 0 to 6. */
export const NEW_THEME_MAX_INDENTS = 6;

/** The id a theme added to `themes` gets: one above both the reserved range and every id in use. */
export function nextThemeId(themes: readonly Pick<Theme, 'id'>[]): number {
  const largest = themes.reduce(
    (max, theme) => (Number.isFinite(theme.id) ? Math.max(max, theme.id) : max),
    LAST_RESERVED_ID,
  );
  return largest + 1;
}

/**
 * A new user theme for `themes`: an empty one, or, given `original`, a deep copy of it under the
 * new id and name.
 */
export function newTheme(themes: readonly Theme[], name: string, original?: Theme): Theme {
  const id = nextThemeId(themes);
  if (original) return { ...copyTheme(original), id, name, system: false };
  return { id, name, system: false, maxIndents: NEW_THEME_MAX_INDENTS };
}
