import { describe, expect, it } from 'vitest';
import { LabelStyle } from '../state/enums';
import { builtInThemes, copyTheme, type Theme } from '../state/themes';
import type { NoteEntry } from './note-entry';
import { OVER_LIMIT_TOOLTIP, shownLabel } from './theme-levels';

const [bulleted, ordered, bubbly] = builtInThemes.map(copyTheme) as [Theme, Theme, Theme];

const entry = (indents: number, label: number | null = 1): NoteEntry => ({
  id: 5,
  content: 'x',
  created_at: '',
  updated_at: '',
  isPositioned: true,
  indents,
  ...(label === null ? {} : { label }),
});

const defaultLabelled: Theme = {
  id: 30,
  system: false,
  name: 'Defaults',
  maxIndents: 3,
  default: { label: { name: 'Numbered', value: LabelStyle.Numerals, demo: '1, 2' } },
  noteThemes: [{}, { label: { name: 'Carets', value: LabelStyle.Caret, demo: '' } }],
};

describe('shownLabel', () => {
  it.each([
    ['a level label of Bulleted', entry(1, 3), bulleted, { kind: 'text', markup: '&#9632;' }],
    ['a Roman level of Ordered List', entry(0, 4), ordered, { kind: 'text', markup: 'IV.' }],
    [
      'the default label where the level has none',
      entry(0, 2),
      defaultLabelled,
      { kind: 'text', markup: '2.' },
    ],
    [
      'the level label over the default',
      entry(1, 2),
      defaultLabelled,
      { kind: 'text', markup: '&#9655;' },
    ],
    [
      'a level past the list of levels',
      entry(3, 5),
      defaultLabelled,
      { kind: 'text', markup: '5.' },
    ],
    ['nothing where neither level nor default has a label', entry(0), bubbly, { kind: 'none' }],
    ['the warning deeper than the limit', entry(5), ordered, { kind: 'overLimit' }],
    ['the warning even where the theme has no labels', entry(7), bubbly, { kind: 'overLimit' }],
    ['nothing without a counter', entry(0, 0), bulleted, { kind: 'none' }],
    ['nothing with a missing counter', entry(0, null), bulleted, { kind: 'none' }],
  ])('shows %s', (_name, note, theme, shown) => {
    expect(shownLabel(note, theme, true)).toEqual(shown);
  });

  it.each([
    ['a date view', entry(1), bulleted, false],
    ['a note that is not positioned', { ...entry(1), isPositioned: false }, bulleted, true],
    ['no theme', entry(1), null, true],
  ])('shows nothing in %s', (_name, note, theme, positionalView) => {
    expect(shownLabel(note, theme, positionalView)).toEqual({ kind: 'none' });
  });

  it('names the fix in the warning', () => {
    expect(OVER_LIMIT_TOOLTIP).toBe(
      'Note indents exceeds theme indent limit. To fix either edit the theme indent limit or unindent this note.',
    );
  });
});
