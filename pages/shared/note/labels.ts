import { LabelStyle } from '../state/enums';
import { labelChanges } from './list-entry.svelte';
import { isPositionedEntry, type NoteEntry } from './note-entry';

const romanTable: readonly (readonly [number, string])[] = [
  [1000, 'M'],
  [900, 'CM'],
  [500, 'D'],
  [400, 'CD'],
  [100, 'C'],
  [90, 'XC'],
  [50, 'L'],
  [40, 'XL'],
  [10, 'X'],
  [9, 'IX'],
  [5, 'V'],
  [4, 'IV'],
  [1, 'I'],
];

/** Upper-case Roman numeral; "" for 0. There is no upper limit: 4000 is "MMMM". */
export function romanNumeral(n: number): string {
  let rest = n;
  let text = '';
  for (const [value, letters] of romanTable) {
    while (rest >= value) {
      text += letters;
      rest -= value;
    }
  }
  return text;
}

/** Upper-case letters in bijective base 26: 1 "A", 26 "Z", 27 "AA", 703 "AAA"; "" below 1. */
export function alphabetLabel(n: number): string {
  let rest = Math.trunc(n);
  let text = '';
  while (rest > 0) {
    const digit = (rest - 1) % 26;
    text = String.fromCharCode(65 + digit) + text;
    rest = Math.trunc((rest - digit) / 26);
  }
  return text;
}

// The glyph styles ignore the counter. Entities, so the text is set as markup.
const glyphs: Partial<Record<LabelStyle, string>> = {
  [LabelStyle.Disc]: '&#9679;',
  [LabelStyle.Circle]: '&#9675;',
  [LabelStyle.Square]: '&#9632;',
  [LabelStyle.Arrow]: '&rarr;',
  [LabelStyle.Diamond]: '&#9670;',
  [LabelStyle.Caret]: '&#9655;',
};

/** The label's markup for counter `n` (≥ 1) drawn in `style`; "" for an unknown style. */
export function labelText(n: number, style: LabelStyle): string {
  switch (style) {
    case LabelStyle.RomanCaps:
      return `${romanNumeral(n)}.`;
    case LabelStyle.RomanLowers:
      return `${romanNumeral(n).toLowerCase()}.`;
    case LabelStyle.AlphabetCaps:
      return `${alphabetLabel(n)}.`;
    case LabelStyle.AlphabetLowers:
      return `${alphabetLabel(n).toLowerCase()}.`;
    case LabelStyle.Numerals:
      return `${n}.`;
    default:
      return glyphs[style] ?? '';
  }
}

/**
 * The text a label's markup (from `labelText`) shows: a list draws many labels, and text is much
 * cheaper to put into the page than markup.
 */
export function labelShownText(markup: string): string {
  return markup.replace(/&#(\d+);|&rarr;/g, (_entity, code?: string) =>
    code === undefined ? '\u2192' : String.fromCodePoint(Number(code)),
  );
}

/**
 * Numbers the positioned entries of a list level by level: a note counts among the consecutive
 * notes of its depth since the last shallower note. Going deeper starts a new count there;
 * rising deletes the counts below, so returning to a level continues its count. The drawn labels
 * are told once, when any counter changed.
 */
export function labelCounters(entries: readonly NoteEntry[]): void {
  // The count of each depth above the note, by depth: an array, since a pass over ten thousand
  // notes spent most of its time in a map's lookups.
  const counts: number[] = [];
  let previous = 0;
  let changed = false;
  for (const entry of entries) {
    if (!isPositionedEntry(entry)) continue;
    const depth = entry.indents ?? 0;
    if (depth < previous) counts.length = depth + 1;
    previous = depth;
    const count = (counts[depth] ?? 0) + 1;
    counts[depth] = count;
    if (entry.label === count) continue;
    entry.label = count;
    changed = true;
  }
  if (changed) labelChanges.count++;
}
