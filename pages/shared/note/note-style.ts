import type { FontWeightOption, Theme } from '../state/themes';
import { isPositionedEntry, type NoteEntry } from './note-entry';
import { exceedsIndentLimit, isSet, levelThemes } from './theme-levels';

// What a note and its label look like when the theme sets nothing: the look of `noteContent`.
const FALLBACK_SIZE = '1.10rem';
const FALLBACK_WEIGHT = '400';
const FALLBACK_COLOR = 'var(--fontColor)';
const FALLBACK_BACKGROUND = 'var(--textfieldColor)';

const THEMED_NOTE_PROPERTIES = ['font-size', 'font-weight', 'color', 'background-color'] as const;

interface StyleFields {
  fontSize?: number;
  fontWeight?: FontWeightOption;
  fontColor?: string;
}

/** The first of the candidates that sets the field. */
function firstSet<T>(candidates: readonly (T | undefined | null | '' | 0)[]): T | undefined {
  return candidates.find((value): value is T => isSet(value));
}

function applyTextStyle(
  element: HTMLElement,
  level: StyleFields | undefined,
  fallback: StyleFields | undefined,
): void {
  const size = firstSet([level?.fontSize, fallback?.fontSize]);
  const weight = firstSet([level?.fontWeight?.value, fallback?.fontWeight?.value]);
  const color = firstSet([level?.fontColor, fallback?.fontColor]);
  element.style.fontSize = size === undefined ? FALLBACK_SIZE : `${size}px`;
  element.style.fontWeight = weight ?? FALLBACK_WEIGHT;
  element.style.color = color ?? FALLBACK_COLOR;
}

/**
 * Draws a positioned note's content in its level's size, weight, colour and bubble colour. A note
 * deeper than the theme's limit gets the plain note look back.
 */
export function applyNoteStyle(element: HTMLElement, entry: NoteEntry, theme: Theme): void {
  if (!isPositionedEntry(entry)) return;
  if (exceedsIndentLimit(entry, theme)) {
    for (const property of THEMED_NOTE_PROPERTIES) element.style.removeProperty(property);
    return;
  }
  const { level, fallback } = levelThemes(entry, theme);
  applyTextStyle(element, level, fallback);
  const bubble = firstSet([level?.bubbleColor, fallback?.bubbleColor]);
  element.style.backgroundColor = bubble ?? FALLBACK_BACKGROUND;
}

/** Draws a positioned note's label in its level's label style. */
export function applyLabelStyle(element: HTMLElement, entry: NoteEntry, theme: Theme): void {
  if (!isPositionedEntry(entry) || exceedsIndentLimit(entry, theme)) return;
  const { level, fallback } = levelThemes(entry, theme);
  if (!level?.label && !fallback?.label) return;
  applyTextStyle(element, level?.labelTheme, fallback?.labelTheme);
}
