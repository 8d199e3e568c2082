import { describe, expect, it } from 'vitest';
import {
  builtInThemes,
  copyThemes,
  labelMenu,
  type NoteTheme,
  type Theme,
} from '../../shared/state';
import { themeFromFile, themeToAdd } from './imported-theme';

describe('themeFromFile', () => {
  it('takes over a theme the editor made unchanged', () => {
    const theme: Theme = {
      id: 40,
      system: false,
      name: 'Mine',
      maxIndents: 3,
      default: { marginLeft: 16, fontWeight: { name: 'Bold', value: '700' } },
      noteThemes: [
        { fontColor: '#ff00007f', label: { ...labelMenu[6]! }, labelTheme: { fontSize: 9 } },
        null as unknown as NoteTheme,
        { bubbleColor: 'red' },
      ],
    };
    expect(themeFromFile(JSON.parse(JSON.stringify(theme)))).toEqual(theme);
  });

  it('drops what a theme cannot hold and never keeps markup from the file', () => {
    const theme = themeFromFile({
      id: 40,
      system: true,
      name: 'Odd',
      maxIndents: 99,
      script: '<script>',
      noteThemes: [
        {
          label: { name: 'x', value: 5, demo: '<img src=x onerror=alert(1)>' },
          fontSize: 500,
          fontWeight: { name: 'Heavy', value: '900' },
          onclick: 'alert(1)',
        },
      ],
    });
    expect(theme).toEqual({
      id: 40,
      system: false,
      name: 'Odd',
      maxIndents: 16,
      noteThemes: [{ label: labelMenu.find((o) => o.value === 5), labelTheme: {} }],
    });
  });

  it.each([
    ['nothing', undefined],
    ['a text', 'Bubbly'],
    ['a theme without a name', { id: 40, maxIndents: 2 }],
  ])('refuses %s', (_case, raw) => {
    expect(themeFromFile(raw)).toBeNull();
  });
});

describe('themeToAdd', () => {
  const themes = [
    ...copyThemes(builtInThemes),
    { id: 21, system: false, name: 'U', maxIndents: 6 },
  ];
  const carried = (id: number): Theme => ({ id, system: false, name: 'From file', maxIndents: 2 });

  it.each([
    ['a free id is kept', 40, 40],
    ['a taken user id gets the next one', 21, 22],
    ['a taken built-in id gets the next one', 3, 22],
    ['a missing id gets the next one', 0, 22],
  ])('%s', (_case, id, expected) => {
    const added = themeToAdd(carried(id), 'Renamed', themes);
    expect(added).toEqual({ ...carried(expected), name: 'Renamed' });
  });
});
