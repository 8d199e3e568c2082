import {
  fontWeightOptions,
  labelMenu,
  type FontWeightOption,
  type LabelOption,
  type LabelTheme,
  type NoteTheme,
  type Theme,
} from '../../shared/state';
import { NEW_THEME_MAX_INDENTS, nextThemeId } from '../../themeeditor/theme-creation';

// A theme carried by a collection file is outside input: only the fields a theme has, with the
// values the editor could have given them, are taken over. Labels and weights become copies of
// the program's own menu entries, so no markup from the file is ever shown.

const INDENT_LIMIT = 16;
const NUMBER_MAX = 72;

type Raw = Record<string, unknown>;

function isRecord(value: unknown): value is Raw {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function pixels(value: unknown): number | undefined {
  return Number.isInteger(value) && (value as number) >= 1 && (value as number) <= NUMBER_MAX
    ? (value as number)
    : undefined;
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function weight(value: unknown): FontWeightOption | undefined {
  if (!isRecord(value)) return undefined;
  const option = fontWeightOptions.find((entry) => entry.value === value.value);
  return option ? { ...option } : undefined;
}

function label(value: unknown): LabelOption | undefined {
  if (!isRecord(value)) return undefined;
  const option = labelMenu.find((entry) => entry.value === value.value);
  return option ? { ...option } : undefined;
}

/** Keeps only the fields that are set, so the stored record has no empty members. */
function defined<T extends object>(record: T): T {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as T;
}

function labelThemeFrom(raw: unknown): LabelTheme | undefined {
  if (!isRecord(raw)) return undefined;
  return defined({
    fontSize: pixels(raw.fontSize),
    fontWeight: weight(raw.fontWeight),
    fontColor: text(raw.fontColor),
  });
}

function noteThemeFrom(raw: unknown): NoteTheme | null {
  if (!isRecord(raw)) return null;
  const levelLabel = label(raw.label);
  return defined({
    marginLeft: pixels(raw.marginLeft),
    fontSize: pixels(raw.fontSize),
    fontWeight: weight(raw.fontWeight),
    fontColor: text(raw.fontColor),
    bubbleColor: text(raw.bubbleColor),
    label: levelLabel,
    // A label's style goes with its label.
    labelTheme: levelLabel ? (labelThemeFrom(raw.labelTheme) ?? {}) : undefined,
  });
}

/** The theme a collection file carries, or null when its "theme" member is not one. */
export function themeFromFile(raw: unknown): Theme | null {
  if (!isRecord(raw) || typeof raw.name !== 'string') return null;
  const { maxIndents } = raw;
  const theme: Theme = {
    id: Number.isInteger(raw.id) ? (raw.id as number) : 0,
    system: false,
    name: raw.name,
    maxIndents:
      Number.isInteger(maxIndents) && (maxIndents as number) >= 0
        ? Math.min(maxIndents as number, INDENT_LIMIT)
        : NEW_THEME_MAX_INDENTS,
  };
  const fallback = noteThemeFrom(raw.default);
  if (fallback) theme.default = fallback;
  if (Array.isArray(raw.noteThemes)) {
    theme.noteThemes = raw.noteThemes.map(noteThemeFrom) as NoteTheme[];
  }
  return theme;
}

/**
 * The theme as it joins `themes` under `name`: it keeps its id unless a theme of the list already
 * has it, in which case it gets the id a new theme of the editor would get.
 */
export function themeToAdd(theme: Theme, name: string, themes: readonly Theme[]): Theme {
  const taken = themes.some((entry) => entry.id === theme.id);
  const id = taken || theme.id <= 0 ? nextThemeId(themes) : theme.id;
  return { ...theme, id, name };
}
