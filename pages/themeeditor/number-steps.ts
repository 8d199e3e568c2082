// The minus and plus buttons of the editor's number fields (margins and font sizes, in pixels).

export const NUMBER_MAX = 72;

/** One less; 1 becomes unset, and an unset field stays unset. */
export function stepDown(value: number | undefined): number | undefined {
  if (value === undefined) return undefined;
  return value <= 1 ? undefined : value - 1;
}

/** One more; an unset field becomes 1, and 72 is the most. */
export function stepUp(value: number | undefined): number {
  if (value === undefined) return 1;
  return Math.min(value + 1, NUMBER_MAX);
}

export const marginChoices = [4, 8, 16, 32, 64, 72] as const;
export const fontSizeChoices = [8, 9, 10, 11, 12, 14, 16, 18, 24, 30, 36, 48, 60, 72] as const;
