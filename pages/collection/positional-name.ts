import { NAME_LIMIT, nameError, type NameRuleTexts } from '../shared/widgets/name-rules';

/** The name rules' texts for a positional; the rules themselves are those of a collection. */
export const positionalNameTexts: NameRuleTexts = {
  taken: 'A positional with this name already exists.',
  empty: 'Positional requires a name.',
  tooLong: `Positional name cannot exceed ${NAME_LIMIT} characters.`,
};

/**
 * The error text of a positional's name, or "" when it is acceptable. Names are unique across
 * every collection, so `positionals` are those of all collections; the one being renamed
 * (`ownId`) does not count against itself.
 */
export function positionalNameError(
  name: string,
  positionals: readonly { id: number; name: string }[],
  ownId?: number,
): string {
  const taken = positionals.filter((row) => row.id !== ownId).map((row) => row.name);
  return nameError(name, taken, positionalNameTexts);
}
