import { expect, test } from 'vitest';
import { builtInThemes } from '../../shared/state/themes';
import { countsLevel, themeMatchingLists } from './list-kinds';
import { mixedTheme } from './outline-round-trip.fixture';

const [bulleted, ordered] = builtInThemes;

test.each([
  [
    'numerals, letters, Roman numerals count; glyphs do not',
    mixedTheme,
    [true, false, true, true, false],
  ],
  [
    'a level past the limit is drawn without a label',
    ordered,
    [true, true, true, true, true, false],
  ],
  ['no theme (a date view)', null, [false]],
])('countsLevel: %s', (_name, theme, expected) => {
  expect(expected.map((_, depth) => countsLevel(theme ?? null, depth))).toEqual(expected);
});

test.each([
  ['bulleted lists', [false, false], bulleted],
  ['numbered lists', [true, true, true], ordered],
  ['the fixture theme among the built-in ones', [true, false, true, true, false], mixedTheme],
  ['no theme numbers like this', [false, true], null],
])('themeMatchingLists: %s', (_name, depths, expected) => {
  expect(themeMatchingLists([...builtInThemes, mixedTheme], depths)?.id ?? null).toBe(
    expected?.id ?? null,
  );
});
