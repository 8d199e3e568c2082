import { describe, expect, it } from 'vitest';
import { labelMenu } from './menus';
import { builtInThemes, copyTheme, copyThemes, fontWeightOptions } from './themes';

const labelNamed = (name: string) => labelMenu.find((option) => option.name === name);

describe('builtInThemes', () => {
  it('are Bulleted, Ordered List and Bubbly exactly', () => {
    expect(builtInThemes).toEqual([
      {
        id: 1,
        system: true,
        name: 'Bulleted',
        maxIndents: 5,
        default: { marginLeft: 32 },
        noteThemes: [
          { label: labelNamed('Bullets'), labelTheme: {} },
          { label: labelNamed('Squares'), labelTheme: { fontSize: 12 } },
          { label: labelNamed('Circles'), labelTheme: { fontSize: 12 } },
          { label: labelNamed('Diamonds'), labelTheme: { fontSize: 12 } },
          { label: labelNamed('Carets'), labelTheme: { fontSize: 12 } },
          { label: labelNamed('Arrows'), labelTheme: {} },
        ],
      },
      {
        id: 2,
        system: true,
        name: 'Ordered List',
        maxIndents: 4,
        default: { marginLeft: 32 },
        noteThemes: [
          { label: labelNamed('Roman Numerals (Uppercase)') },
          { label: labelNamed('Alphabet (Uppercase)') },
          { label: labelNamed('Numbered') },
          { label: labelNamed('Roman Numerals (Lowercase)') },
          { label: labelNamed('Alphabet (Lowercase)') },
        ],
      },
      {
        id: 3,
        system: true,
        name: 'Bubbly',
        maxIndents: 6,
        default: { marginLeft: 16, fontWeight: { name: 'Semi-Bold', value: '600' } },
        noteThemes: [
          { bubbleColor: '#1982fc' },
          { bubbleColor: '#9800b3' },
          { bubbleColor: '#43cc47' },
          { bubbleColor: '#bd7b00' },
          { bubbleColor: '#ff0090' },
          { bubbleColor: '#1989fa' },
          { bubbleColor: '#cc0000' },
        ],
      },
    ]);
  });

  it('hold copies of the label-menu records, not the records themselves', () => {
    const bullets = builtInThemes[0]?.noteThemes?.[0]?.label;
    expect(bullets).toEqual(labelNamed('Bullets'));
    expect(bullets).not.toBe(labelNamed('Bullets'));
  });

  it('offer the four font weights', () => {
    expect(fontWeightOptions).toEqual([
      { name: 'Light', value: '300' },
      { name: 'Normal', value: '400' },
      { name: 'Semi-Bold', value: '600' },
      { name: 'Bold', value: '700' },
    ]);
  });
});

describe('theme copies', () => {
  it('share nothing with the built-in definitions at any depth', () => {
    const before = JSON.stringify(builtInThemes);
    const copies = copyThemes(builtInThemes);
    expect(copies).toEqual(builtInThemes);

    const [bulleted, , bubbly] = copies;
    if (!bulleted?.noteThemes?.[1]?.labelTheme || !bubbly?.default?.fontWeight) {
      throw new Error('the copies lost their levels');
    }
    bulleted.name = 'Edited';
    bulleted.noteThemes[1].labelTheme.fontSize = 40;
    bulleted.noteThemes.push({ bubbleColor: 'red' });
    bubbly.default.fontWeight.value = '300';

    expect(JSON.stringify(builtInThemes)).toBe(before);
  });

  it('copy a reactive proxy of a theme as plain data', () => {
    const bubbly = builtInThemes[2];
    if (!bubbly) throw new Error('Bubbly is missing');
    const copy = copyTheme(new Proxy(copyTheme(bubbly), {}));
    expect(copy).toEqual(bubbly);
    expect(() => structuredClone(copy)).not.toThrow();
  });
});
