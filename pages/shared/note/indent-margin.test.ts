import { describe, expect, it } from 'vitest';
import { builtInThemes, copyTheme, type Theme } from '../state/themes';
import { indentMargin } from './indent-margin';
import type { NoteEntry } from './note-entry';

const bulleted = copyTheme(builtInThemes[0] as Theme);

const at = (indents: number, isPositioned = true): NoteEntry => ({
  id: 1,
  content: 'x',
  created_at: '',
  updated_at: '',
  isPositioned,
  indents,
});

const withLevels = (levels: Theme['noteThemes'], fallback?: Theme['default']): Theme => ({
  id: 40,
  system: false,
  name: 'Margins',
  maxIndents: 4,
  ...(fallback ? { default: fallback } : {}),
  noteThemes: levels,
});

describe('indentMargin', () => {
  it.each([
    ['Bulleted depth 3: default per step', at(3), bulleted, 'margin-left:96px;'],
    ['Bulleted depth 0', at(0), bulleted, 'margin-left:0px;'],
    ['past the theme limit: still per step', at(8), bulleted, 'margin-left:256px;'],
    [
      'a level entry of 10 at depth 3: absolute',
      at(3),
      withLevels([{}, {}, {}, { marginLeft: 10 }], { marginLeft: 32 }),
      'margin-left:10px;',
    ],
    ['no margin anywhere', at(2), withLevels([{}, {}, {}]), 'margin-left:0px;'],
    ['an unsaved positioned entry', at(1, true), bulleted, 'margin-left:32px;'],
  ])('%s', (_name, note, theme, style) => {
    expect(indentMargin(note, theme)).toBe(style);
  });

  it('gives nothing for a note of a date view', () => {
    expect(indentMargin(at(3, false), bulleted)).toBeUndefined();
  });
});
