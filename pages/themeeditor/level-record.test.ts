import { describe, expect, it } from 'vitest';
import type { Theme } from '../shared/state/themes';
import { levelRecord, THEME_WIDE } from './level-record';

const bare = (): Theme => ({ id: 21, name: 'T', system: false, maxIndents: 10 });

describe('levelRecord', () => {
  it('makes a missing default exist for the theme-wide level', () => {
    const theme = bare();
    const record = levelRecord(theme, THEME_WIDE);
    expect(theme.default).toBe(record);
    expect(record).toEqual({});
    expect(theme.noteThemes).toBeUndefined();
  });

  it('keeps an existing record and its fields', () => {
    const theme = { ...bare(), default: { marginLeft: 8 }, noteThemes: [{ fontSize: 9 }] };
    expect(levelRecord(theme, THEME_WIDE)).toEqual({ marginLeft: 8 });
    expect(levelRecord(theme, 0)).toEqual({ fontSize: 9 });
  });

  it('stores skipped entries as null and the chosen one as an empty record', () => {
    const theme = { ...bare(), noteThemes: Array.from({ length: 6 }, () => ({ fontSize: 10 })) };
    levelRecord(theme, 9);
    const stored = JSON.parse(JSON.stringify(theme)) as Theme;
    expect(stored.noteThemes?.slice(5)).toEqual([{ fontSize: 10 }, null, null, null, {}]);
  });

  it('turns a null entry into a record and creates a missing list', () => {
    const theme = {
      ...bare(),
      noteThemes: [null, { fontSize: 9 }] as unknown as Theme['noteThemes'],
    };
    expect(levelRecord(theme, 0)).toEqual({});
    expect(theme.noteThemes).toEqual([{}, { fontSize: 9 }]);
    const empty = bare();
    levelRecord(empty, 0);
    expect(empty.noteThemes).toEqual([{}]);
  });
});
