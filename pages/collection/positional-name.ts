import { NAME_LIMIT, type NameRuleTexts } from '../layout/collection-name';

/** The name rules' texts for a positional; the rules themselves are those of a collection. */
export const positionalNameTexts: NameRuleTexts = {
  taken: 'A positional with this name already exists.',
  empty: 'Positional requires a name.',
  tooLong: `Positional name cannot exceed ${NAME_LIMIT} characters.`,
};
