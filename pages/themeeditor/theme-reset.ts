import { builtInThemes, copyTheme, type Theme } from '../shared/state/themes';

/**
 * Puts a fresh copy of the built-in form of `theme` in its place in `themes` and gives it back;
 * null (and nothing changed) when the theme is not in the list or has no built-in form.
 */
export function resetToBuiltIn(themes: Theme[], theme: Theme): Theme | null {
  const builtIn = builtInThemes.find((candidate) => candidate.id === theme.id);
  const index = themes.indexOf(theme);
  if (!builtIn || index < 0) return null;
  const fresh = copyTheme(builtIn);
  themes[index] = fresh;
  return fresh;
}
