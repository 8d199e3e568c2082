import { LabelStyle } from './enums';
import { labelMenu } from './menus';

/** A CSS font weight with its menu text. */
export interface FontWeightOption {
  name: string;
  /** The CSS weight as text, such as "600". */
  value: string;
}

/** An entry of the label menu; a theme level holds a copy of one. */
export interface LabelOption {
  name: string;
  value: LabelStyle;
  /** A sample in HTML; its entities render as the label's glyphs. */
  demo: string;
}

/** Style of a level's list label; every field is optional. */
export interface LabelTheme {
  fontSize?: number;
  fontWeight?: FontWeightOption;
  fontColor?: string;
}

/** Style of one indent level, or of every level that does not set a field itself. */
export interface NoteTheme {
  /** Per level: that level's margin; in a theme's `default`: the margin per indent step. */
  marginLeft?: number;
  fontSize?: number;
  fontWeight?: FontWeightOption;
  fontColor?: string;
  bubbleColor?: string;
  label?: LabelOption;
  labelTheme?: LabelTheme;
}

/** Styles the positionals of a collection level by level (a level is an indent depth). */
export interface Theme {
  id: number;
  /** Built in: it can be reset to its built-in form and is never exported. */
  system: boolean;
  name: string;
  /** Deepest level the theme styles. */
  maxIndents: number;
  default?: NoteTheme;
  /** Entry n styles level n; may be shorter than `maxIndents` + 1. */
  noteThemes?: NoteTheme[];
}

export const fontWeightOptions: readonly FontWeightOption[] = [
  { name: 'Light', value: '300' },
  { name: 'Normal', value: '400' },
  { name: 'Semi-Bold', value: '600' },
  { name: 'Bold', value: '700' },
];

/** A fresh copy of the label-menu entry with this style, so a theme never shares the menu's record. */
function label(style: LabelStyle): LabelOption {
  const entry = labelMenu.find((option) => option.value === style);
  if (!entry) throw new Error(`the label menu has no entry for style ${style}`);
  return { ...entry };
}

const bulletedLevels = [
  LabelStyle.Disc,
  LabelStyle.Square,
  LabelStyle.Circle,
  LabelStyle.Diamond,
  LabelStyle.Caret,
  LabelStyle.Arrow,
];

const orderedLevels = [
  LabelStyle.RomanCaps,
  LabelStyle.AlphabetCaps,
  LabelStyle.Numerals,
  LabelStyle.RomanLowers,
  LabelStyle.AlphabetLowers,
];

const bubbleColors = ['#1982fc', '#9800b3', '#43cc47', '#bd7b00', '#ff0090', '#1989fa', '#cc0000'];

/**
 * The three system themes. They stay as defined for the whole run: readers get copies
 * (`copyThemes`), and the theme editor resets a system theme from here.
 */
export const builtInThemes: readonly Theme[] = [
  {
    id: 1,
    system: true,
    name: 'Bulleted',
    maxIndents: 5,
    default: { marginLeft: 32 },
    noteThemes: bulletedLevels.map((style, level) => ({
      label: label(style),
      // The outermost and innermost glyphs are drawn at full size.
      labelTheme: level === 0 || level === bulletedLevels.length - 1 ? {} : { fontSize: 12 },
    })),
  },
  {
    id: 2,
    system: true,
    name: 'Ordered List',
    maxIndents: 4,
    default: { marginLeft: 32 },
    noteThemes: orderedLevels.map((style) => ({ label: label(style) })),
  },
  {
    id: 3,
    system: true,
    name: 'Bubbly',
    maxIndents: 6,
    default: { marginLeft: 16, fontWeight: { name: 'Semi-Bold', value: '600' } },
    noteThemes: bubbleColors.map((bubbleColor) => ({ bubbleColor })),
  },
];

/**
 * A deep copy that shares nothing with its source. Themes are plain JSON data; a JSON round trip
 * also copies reactive proxies of them, which structuredClone refuses.
 */
export function copyTheme(theme: Theme): Theme {
  return JSON.parse(JSON.stringify(theme)) as Theme;
}

export function copyThemes(themes: readonly Theme[]): Theme[] {
  return themes.map(copyTheme);
}
