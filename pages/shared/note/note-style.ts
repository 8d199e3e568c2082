import type { FontWeightOption, Theme } from '../state/themes';
import { isPositionedEntry, type NoteEntry } from './note-entry';
import { exceedsIndentLimit, isSet, levelThemes } from './theme-levels';

// What a note and its label look like when the theme sets nothing: the look of `noteContent`.
const FALLBACK_SIZE = '1.10rem';
const FALLBACK_WEIGHT = '400';
const FALLBACK_COLOR = 'var(--fontColor)';
const FALLBACK_BACKGROUND = 'var(--textfieldColor)';

/** Inline style properties by their CSS names. */
type StyleProperties = [property: string, value: string][];

interface StyleFields {
  fontSize?: number;
  fontWeight?: FontWeightOption;
  fontColor?: string;
}

/** The first of the candidates that sets the field. */
function firstSet<T>(candidates: readonly (T | undefined | null | '' | 0)[]): T | undefined {
  return candidates.find((value): value is T => isSet(value));
}

function textStyle(
  level: StyleFields | undefined,
  fallback: StyleFields | undefined,
): StyleProperties {
  const size = firstSet([level?.fontSize, fallback?.fontSize]);
  const weight = firstSet([level?.fontWeight?.value, fallback?.fontWeight?.value]);
  const color = firstSet([level?.fontColor, fallback?.fontColor]);
  return [
    ['font-size', size === undefined ? FALLBACK_SIZE : `${size}px`],
    ['font-weight', weight ?? FALLBACK_WEIGHT],
    ['color', color ?? FALLBACK_COLOR],
  ];
}

/** A positioned note's themed look; null for the plain look (unpositioned, or past the limit). */
function themedNote(entry: NoteEntry, theme: Theme): StyleProperties | null {
  if (!isPositionedEntry(entry) || exceedsIndentLimit(entry, theme)) return null;
  const { level, fallback } = levelThemes(entry, theme);
  const bubble = firstSet([level?.bubbleColor, fallback?.bubbleColor]);
  return [...textStyle(level, fallback), ['background-color', bubble ?? FALLBACK_BACKGROUND]];
}

/** A positioned note's label look; null where the label is left as it is. */
function themedLabel(entry: NoteEntry, theme: Theme): StyleProperties | null {
  if (!isPositionedEntry(entry) || exceedsIndentLimit(entry, theme)) return null;
  const { level, fallback } = levelThemes(entry, theme);
  if (!level?.label && !fallback?.label) return null;
  return textStyle(level?.labelTheme, fallback?.labelTheme);
}

function styleText(properties: StyleProperties | null): string | undefined {
  return properties?.map(([property, value]) => `${property}: ${value};`).join(' ');
}

/**
 * The inline style of a positioned note's content: its level's size, weight, colour and bubble
 * colour. None for the plain note look (a date view's note, or one deeper than the theme's limit).
 */
export function noteStyle(entry: NoteEntry, theme: Theme): string | undefined {
  return styleText(themedNote(entry, theme));
}

/** The inline style of a positioned note's label in its level's label look; none otherwise. */
export function labelStyle(entry: NoteEntry, theme: Theme): string | undefined {
  return styleText(themedLabel(entry, theme));
}
