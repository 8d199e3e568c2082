// An outline with every kind of label, five levels and every kept formatting, and a theme that
// labels its levels with numbers, letters, Roman numerals and glyphs.

import { LabelStyle } from '../../shared/state/enums';
import type { Theme } from '../../shared/state/themes';
import type { OutlineItem } from './outline-items';

const label = (value: LabelStyle) => ({ name: String(value), value, demo: '' });

/** Levels: numerals, bullets (disc), capital letters, lower Roman numerals, bullets (arrow). */
export const mixedTheme: Theme = {
  id: 7,
  system: false,
  name: 'Mixed',
  maxIndents: 4,
  noteThemes: [
    { label: label(LabelStyle.Numerals) },
    { label: label(LabelStyle.Disc) },
    { label: label(LabelStyle.AlphabetCaps) },
    { label: label(LabelStyle.RomanLowers) },
    { label: label(LabelStyle.Arrow) },
  ],
};

export const fixtureOutline: OutlineItem[] = [
  { depth: 0, markup: '<b>Plan</b> for the <i>week</i>' },
  { depth: 1, markup: 'first line<br>second line' },
  { depth: 2, markup: '<u>underlined</u> and <s>struck</s>' },
  { depth: 3, markup: '<b><i>bold italic</i></b> &amp; a &lt;tag&gt;' },
  { depth: 4, markup: 'deepest <b>one</b>' },
  { depth: 4, markup: '1986. a year, * not a bullet' },
  { depth: 3, markup: '<i>back up</i>' },
  { depth: 1, markup: 'second <u><b>child</b></u>' },
  { depth: 0, markup: 'last top' },
];
