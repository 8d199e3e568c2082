/** The text of a failure for the user: an Error's message, or the host's refusal text as sent. */
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === 'string' ? failure : String(failure);
}
