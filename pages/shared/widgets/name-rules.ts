// The rules a new collection name must pass before the dialog creates it, in the order they are
// checked; the first that applies gives the error line.

/** Longest name, counted as the web view counts string length (UTF-16 code units). */
export const NAME_LIMIT = 30;

export interface NameRuleTexts {
  taken: string;
  empty: string;
  tooLong: string;
}

export const collectionNameTexts: NameRuleTexts = {
  taken: 'A collection with this name already exists.',
  empty: 'Collection requires a name.',
  tooLong: `Collection name cannot exceed ${NAME_LIMIT} characters.`,
};

/**
 * The error text for `name`, or "" when it is acceptable. A name is taken only when another name
 * is exactly equal: the comparison is case-sensitive, so "work" is free beside "Work".
 */
export function nameError(
  name: string,
  takenNames: readonly string[],
  texts: NameRuleTexts,
): string {
  if (takenNames.includes(name)) return texts.taken;
  if (name.length === 0) return texts.empty;
  if (name.length > NAME_LIMIT) return texts.tooLong;
  return '';
}

/** `nameError` where the taken names are those of `rows` (collections, themes, …). */
export function nameErrorAmong(
  name: string,
  rows: readonly { name: string }[],
  texts: NameRuleTexts,
): string {
  return nameError(
    name,
    rows.map((row) => row.name),
    texts,
  );
}

/** The error text of a new collection's name among the existing collections. */
export function collectionNameError(
  name: string,
  collections: readonly { name: string }[],
): string {
  return nameErrorAmong(name, collections, collectionNameTexts);
}
