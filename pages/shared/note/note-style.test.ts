import { describe, expect, it } from 'vitest';
import { LabelStyle } from '../state/enums';
import { builtInThemes, copyTheme, type Theme } from '../state/themes';
import type { NoteEntry } from './note-entry';
import { labelStyle, noteStyle } from './note-style';

const [bulleted, ordered, bubbly] = builtInThemes.map(copyTheme) as [Theme, Theme, Theme];

const at = (indents: number, isPositioned = true): NoteEntry => ({
  id: 1,
  content: 'x',
  created_at: '',
  updated_at: '',
  isPositioned,
  indents,
});

/** The look an element gets from an inline style (none: no style attribute). */
function styled(style: string | undefined): Record<string, string> {
  const element = document.createElement('div');
  if (style !== undefined) element.setAttribute('style', style);
  const { fontSize, fontWeight, color, backgroundColor } = element.style;
  return { fontSize, fontWeight, color, backgroundColor };
}

const plain = { fontSize: '', fontWeight: '', color: '', backgroundColor: '' };
const fallbackNote = {
  fontSize: '1.1rem',
  fontWeight: '400',
  color: 'var(--fontColor)',
  backgroundColor: 'var(--textfieldColor)',
};

const custom: Theme = {
  id: 50,
  system: false,
  name: 'Custom',
  maxIndents: 2,
  default: {
    fontSize: 20,
    fontColor: '#111111',
    fontWeight: { name: 'Bold', value: '700' },
    labelTheme: { fontColor: '#222222', fontSize: 9 },
  },
  noteThemes: [
    {
      fontSize: 14,
      bubbleColor: '#333333',
      label: { name: 'Bullets', value: LabelStyle.Disc, demo: '' },
      labelTheme: { fontWeight: { name: 'Light', value: '300' } },
    },
    // Empty or zero fields count as not set.
    {
      fontSize: 0,
      fontColor: '',
      label: { name: 'Numbered', value: LabelStyle.Numerals, demo: '' },
    },
  ],
};

describe('noteStyle', () => {
  it.each([
    [
      'Bubbly level 2: its bubble, the default weight',
      at(2),
      bubbly,
      { ...fallbackNote, fontWeight: '600', backgroundColor: 'rgb(67, 204, 71)' },
    ],
    [
      'the level wins, then the default, then the fallback',
      at(0),
      custom,
      {
        fontSize: '14px',
        fontWeight: '700',
        color: 'rgb(17, 17, 17)',
        backgroundColor: 'rgb(51, 51, 51)',
      },
    ],
    [
      'empty level fields fall through to the default',
      at(1),
      custom,
      {
        fontSize: '20px',
        fontWeight: '700',
        color: 'rgb(17, 17, 17)',
        backgroundColor: 'var(--textfieldColor)',
      },
    ],
    ['a theme that styles nothing: the note look', at(1), bulleted, fallbackNote],
  ])('%s', (_name, note, theme, expected) => {
    expect(styled(noteStyle(note, theme))).toEqual(expected);
  });

  it.each([
    ['a note deeper than the limit', at(5), ordered],
    ['a note of a date view', at(2, false), bubbly],
  ])('gives %s the plain note look', (_name, note, theme) => {
    expect(styled(noteStyle(note, theme))).toEqual(plain);
  });
});

describe('labelStyle', () => {
  it.each([
    [
      'Bulleted level 1: 12 px',
      at(1),
      bulleted,
      { fontSize: '12px', fontWeight: '400', color: 'var(--fontColor)' },
    ],
    [
      'Bulleted level 0: an empty label theme',
      at(0),
      bulleted,
      { fontSize: '1.1rem', fontWeight: '400', color: 'var(--fontColor)' },
    ],
    [
      'level fields first, then the default label theme',
      at(0),
      custom,
      { fontSize: '9px', fontWeight: '300', color: 'rgb(34, 34, 34)' },
    ],
  ])('%s', (_name, note, theme, expected) => {
    expect(styled(labelStyle(note, theme))).toEqual({
      ...expected,
      backgroundColor: '',
    });
  });

  it.each([
    ['no label on the level or the default', at(1), bubbly],
    ['deeper than the limit', at(3), custom],
    ['a note that is not positioned', at(0, false), bulleted],
  ])('gives no style for %s', (_name, note, theme) => {
    expect(labelStyle(note, theme)).toBeUndefined();
  });
});

describe('noteStyle and labelStyle', () => {
  it('gives no style where the plain look applies', () => {
    expect([
      noteStyle(at(5), ordered),
      noteStyle(at(1, false), bubbly),
      labelStyle(at(1), bubbly),
    ]).toEqual([undefined, undefined, undefined]);
  });
});
