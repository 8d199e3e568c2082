import { describe, expect, it } from 'vitest';
import { builtInThemes, copyThemes, type Theme } from '../shared/state/themes';
import { resetToBuiltIn } from './theme-reset';

describe('resetToBuiltIn', () => {
  it("puts the built-in form back in the edited theme's place", () => {
    const themes = copyThemes(builtInThemes);
    const edited = themes[0] as Theme;
    delete edited.noteThemes![0]!.label;
    edited.name = 'Mine';
    const fresh = resetToBuiltIn(themes, edited);
    expect(fresh).toEqual(builtInThemes[0]);
    expect(themes[0]).toBe(fresh);
    // The built-in definitions stay untouched by later edits of the copy.
    fresh!.noteThemes![0]!.fontSize = 9;
    expect(builtInThemes[0]!.noteThemes![0]!.fontSize).toBeUndefined();
  });

  it('does nothing for a theme without a built-in form or outside the list', () => {
    const themes = copyThemes(builtInThemes);
    const user: Theme = { id: 21, name: 'U', system: true, maxIndents: 6 };
    themes.push(user);
    expect(resetToBuiltIn(themes, user)).toBeNull();
    expect(resetToBuiltIn(themes, copyThemes(builtInThemes)[0] as Theme)).toBeNull();
    expect(themes).toEqual([...builtInThemes, user]);
  });
});
