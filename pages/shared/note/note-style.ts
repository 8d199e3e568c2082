import type { FontWeightOption, Theme } from '../state/themes';
import { isPositionedEntry, type NoteEntry } from './note-entry';
import { exceedsIndentLimit, isSet, levelThemes } from './theme-levels';

// What a note and its label look like when the theme sets nothing: the look of `noteContent`.
const FALLBACK_SIZE = '1.10rem';
const FALLBACK_WEIGHT = '400';
const FALLBACK_COLOR = 'var(--fontColor)';
const FALLBACK_BACKGROUND = 'var(--textfieldColor)';

const THEMED_NOTE_PROPERTIES = ['font-size', 'font-weight', 'color', 'background-color'] as const;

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

/** A positioned note's themed look; null for a note deeper than the limit (the plain look). */
function themedNote(entry: NoteEntry, theme: Theme): StyleProperties | null {
  if (exceedsIndentLimit(entry, theme)) return null;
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

function applyProperties(element: HTMLElement, properties: StyleProperties): void {
  for (const [property, value] of properties) element.style.setProperty(property, value);
}

function styleText(properties: StyleProperties | null): string | undefined {
  return properties?.map(([property, value]) => `${property}: ${value};`).join(' ');
}

/**
 * Draws a positioned note's content in its level's size, weight, colour and bubble colour. A note
 * deeper than the theme's limit gets the plain note look back.
 */
export function applyNoteStyle(element: HTMLElement, entry: NoteEntry, theme: Theme): void {
  if (!isPositionedEntry(entry)) return;
  const properties = themedNote(entry, theme);
  if (properties) applyProperties(element, properties);
  else for (const property of THEMED_NOTE_PROPERTIES) element.style.removeProperty(property);
}

/** Draws a positioned note's label in its level's label style. */
export function applyLabelStyle(element: HTMLElement, entry: NoteEntry, theme: Theme): void {
  const properties = themedLabel(entry, theme);
  if (properties) applyProperties(element, properties);
}

/**
 * The inline style of a note's content element drawn as `applyNoteStyle` draws it on an element
 * without style of its own; none for the plain note look.
 */
export function noteStyle(entry: NoteEntry, theme: Theme): string | undefined {
  return isPositionedEntry(entry) ? styleText(themedNote(entry, theme)) : undefined;
}

/** The inline style of a note's label as `applyLabelStyle` draws it; none for the plain look. */
export function labelStyle(entry: NoteEntry, theme: Theme): string | undefined {
  return styleText(themedLabel(entry, theme));
}
