import { describe, expect, it } from 'vitest';
import { builtInThemes, copyThemes, type Theme } from '../shared/state/themes';
import { newTheme, nextThemeId } from './theme-creation';

const withIds = (...ids: number[]) => ids.map((id) => ({ id }));

describe('nextThemeId', () => {
  it.each([
    ['no themes', [], 21],
    ['only the built-in ids', [1, 2, 3], 21],
    ['a first user theme', [1, 2, 3, 21], 22],
    ['an imported theme with a large id', [1, 2, 3, 21, 40], 41],
    ['ids out of order', [40, 1, 22], 41],
    ['an id below the reserved range only', [7], 21],
  ])('%s gives the next id', (_case, ids, next) => {
    expect(nextThemeId(withIds(...ids))).toBe(next);
  });
});

describe('newTheme', () => {
  it('makes an empty user theme with six indent levels', () => {
    expect(newTheme(copyThemes(builtInThemes), 'Plain')).toEqual({
      id: 21,
      name: 'Plain',
      system: false,
      maxIndents: 6,
    });
  });

  it('copies every level of the original into a user theme that shares nothing with it', () => {
    const themes = copyThemes(builtInThemes);
    const original = themes[1] as Theme;
    const copy = newTheme(themes, 'Outline', original);
    const { id, name, system, ...levels } = copy;
    const { id: _id, name: _name, system: _system, ...originalLevels } = original;
    expect([id, name, system]).toEqual([21, 'Outline', false]);
    expect(levels).toEqual(originalLevels);
    copy.noteThemes![0]!.fontSize = 9;
    expect(original.noteThemes![0]!.fontSize).toBeUndefined();
    expect(original.system).toBe(true);
  });
});
