import { nameErrorAmong, NAME_LIMIT } from '../../shared/widgets/name-rules';

// The names an import asks for: the new collection's and, when taken over, the theme's. Both must
// be free; a taken name is reported before an empty or long one.

export const importCollectionTexts = {
  taken: 'A collection with this name already exists.',
  empty: 'Collection cannot be imported without a name.',
  tooLong: `Collection name cannot exceed ${NAME_LIMIT} characters.`,
};

export const importThemeTexts = {
  taken: 'A theme with this name already exists.',
  empty: 'Theme cannot be imported without a name.',
  tooLong: `Theme name cannot exceed ${NAME_LIMIT} characters.`,
};

export function importCollectionNameError(
  name: string,
  collections: readonly { name: string }[],
): string {
  return nameErrorAmong(name, collections, importCollectionTexts);
}

/** Built-in themes count: their names are taken too. */
export function importThemeNameError(name: string, themes: readonly { name: string }[]): string {
  return nameErrorAmong(name, themes, importThemeTexts);
}
