// Which levels of an outline are numbered when it is written as Markdown, and the theme an
// imported Markdown outline is shown in.

import { LabelStyle } from '../../shared/state/enums';
import type { Theme } from '../../shared/state/themes';

const COUNTED = new Set([
  LabelStyle.Numerals,
  LabelStyle.AlphabetCaps,
  LabelStyle.AlphabetLowers,
  LabelStyle.RomanCaps,
  LabelStyle.RomanLowers,
]);

/**
 * Whether the theme labels notes at `depth` with a count (a number, letter or Roman numeral), so
 * that Markdown writes them as a numbered list. Glyphs, no label and levels past the theme's
 * limit (drawn with no label) are bulleted; so is every level without a theme (a date view).
 */
export function countsLevel(theme: Theme | null, depth: number): boolean {
  if (!theme || depth > theme.maxIndents) return false;
  const style = theme.noteThemes?.[depth]?.label?.value ?? theme.default?.label?.value;
  return style !== undefined && COUNTED.has(style);
}

/**
 * The first theme whose levels are numbered exactly where a Markdown file numbers them, so that
 * the imported outline is written back with the same lists; null when none is.
 */
export function themeMatchingLists(
  themes: readonly Theme[],
  orderedDepths: readonly boolean[],
): Theme | null {
  return (
    themes.find((theme) =>
      orderedDepths.every((ordered, depth) => countsLevel(theme, depth) === ordered),
    ) ?? null
  );
}
