const MARKUP_ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;' };

/** Plain text made safe to stand in note markup as the same text: no tag or reference in it. */
export function escapeMarkupText(text: string): string {
  return text.replace(/[&<>]/g, (character) => MARKUP_ESCAPES[character]!);
}
