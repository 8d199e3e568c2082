import { NAME_LIMIT } from '../shared/widgets/name-rules';

// Theme names need not be unique: only their length is checked when a theme is created or renamed.

export const themeNameTexts = {
  empty: 'Name cannot be empty.',
  tooLong: `Name cannot exceed ${NAME_LIMIT} characters.`,
} as const;

/** The error text for a theme name, or "" when it is acceptable. */
export function themeNameError(name: string): string {
  if (name.length === 0) return themeNameTexts.empty;
  if (name.length > NAME_LIMIT) return themeNameTexts.tooLong;
  return '';
}
