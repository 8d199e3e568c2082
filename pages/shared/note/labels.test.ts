import { describe, expect, it } from 'vitest';
import { LabelStyle } from '../state/enums';
import { alphabetLabel, labelCounters, labelShownText, labelText, romanNumeral } from './labels';
import { labelChanges, ListEntry } from './list-entry.svelte';
import type { NoteEntry } from './note-entry';

describe('romanNumeral', () => {
  it.each([
    [0, ''],
    [1, 'I'],
    [4, 'IV'],
    [9, 'IX'],
    [14, 'XIV'],
    [40, 'XL'],
    [90, 'XC'],
    [400, 'CD'],
    [900, 'CM'],
    [1994, 'MCMXCIV'],
    [3999, 'MMMCMXCIX'],
    [4000, 'MMMM'],
  ])('%i is "%s"', (n, text) => {
    expect(romanNumeral(n)).toBe(text);
  });
});

describe('alphabetLabel', () => {
  it.each([
    [-3, ''],
    [0, ''],
    [1, 'A'],
    [26, 'Z'],
    [27, 'AA'],
    [28, 'AB'],
    [52, 'AZ'],
    [53, 'BA'],
    [702, 'ZZ'],
    [703, 'AAA'],
  ])('%i is "%s"', (n, text) => {
    expect(alphabetLabel(n)).toBe(text);
  });
});

describe('labelText', () => {
  it.each([
    [4, LabelStyle.RomanCaps, 'IV.'],
    [14, LabelStyle.RomanLowers, 'xiv.'],
    [27, LabelStyle.AlphabetCaps, 'AA.'],
    [28, LabelStyle.AlphabetLowers, 'ab.'],
    [10, LabelStyle.Numerals, '10.'],
    [1, LabelStyle.Disc, '&#9679;'],
    [7, LabelStyle.Disc, '&#9679;'],
    [3, LabelStyle.Circle, '&#9675;'],
    [3, LabelStyle.Square, '&#9632;'],
    [3, LabelStyle.Arrow, '&rarr;'],
    [3, LabelStyle.Diamond, '&#9670;'],
    [3, LabelStyle.Caret, '&#9655;'],
  ])('counter %i in style %i is "%s"', (n, style, text) => {
    expect(labelText(n, style)).toBe(text);
  });

  it.each([
    [LabelStyle.Disc, '\u25CF'],
    [LabelStyle.Circle, '\u25CB'],
    [LabelStyle.Square, '\u25A0'],
    [LabelStyle.Arrow, '\u2192'],
    [LabelStyle.Diamond, '\u25C6'],
    [LabelStyle.Caret, '\u25B7'],
  ])('the markup of style %i shows as %s', (style, glyph) => {
    const element = document.createElement('span');
    element.innerHTML = labelText(2, style);
    expect(element.textContent).toBe(glyph);
  });
});

describe('labelShownText', () => {
  const styles = Object.values(LabelStyle).filter((style) => typeof style === 'number');

  it.each(styles)('style %i shows the text its markup shows', (style) => {
    for (const n of [1, 2, 4, 9, 27, 49, 703, 3999]) {
      const element = document.createElement('span');
      element.innerHTML = labelText(n, style);
      expect(labelShownText(labelText(n, style))).toBe(element.textContent);
    }
  });
});

const positioned = (indents: number): NoteEntry => ({
  id: indents + 10,
  content: 'x',
  created_at: '',
  updated_at: '',
  isPositioned: true,
  indents,
});

describe('labelCounters', () => {
  it.each([
    [
      [0, 0, 1, 1, 0, 1],
      [1, 2, 1, 2, 3, 1],
    ],
    [
      [0, 2, 1, 2],
      [1, 1, 1, 1],
    ],
    [
      [1, 1, 0],
      [1, 2, 1],
    ],
    [
      [0, 1, 2, 1, 2, 0, 1],
      [1, 1, 1, 2, 1, 2, 1],
    ],
    // A level passed over is not counted, and a note rising past it forgets the deeper counts.
    [
      [0, 2, 0, 2, 1, 2],
      [1, 1, 2, 1, 1, 1],
    ],
  ])('depths %j are labelled %j', (depths, labels) => {
    const entries = depths.map(positioned);
    labelCounters(entries);
    expect(entries.map((entry) => entry.label)).toEqual(labels);
  });

  it('leaves entries that are not positioned alone and does not count them', () => {
    const unplaced: NoteEntry = { ...positioned(0), isPositioned: false, label: 9 };
    const entries = [positioned(0), unplaced, positioned(0)];
    labelCounters(entries);
    expect(entries.map((entry) => entry.label)).toEqual([1, 9, 2]);
  });

  it('tells the drawn labels once for a pass that changes any counter, and not for one that changes none', () => {
    const entries = [0, 1, 1, 0].map(
      (indents, index) => new ListEntry({ ...positioned(indents), id: index + 1 }),
    );
    const passes = () => labelChanges.count;
    const before = passes();
    labelCounters(entries);
    expect(passes()).toBe(before + 1);
    labelCounters(entries);
    expect(passes()).toBe(before + 1);
    // The top note moved to the end: every counter changes, one pass is told.
    labelCounters([...entries.slice(1), entries[0]!]);
    expect(entries.map((entry) => entry.label)).toEqual([2, 1, 2, 1]);
    expect(passes()).toBe(before + 2);
  });
});
