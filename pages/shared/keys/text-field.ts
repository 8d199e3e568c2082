// Fields a user types text into keep the keys that edit text (Ctrl+A selects the field's text).

// Input types that hold typed text, as opposed to buttons, boxes and sliders.
const TEXT_INPUT_TYPES = new Set(['text', 'search', 'url', 'tel', 'email', 'password', 'number']);

/**
 * Whether `target` is, or is inside, a field that holds typed text: a text input, a text area, or
 * an editable box such as a note or the append input.
 */
export function isTextField(target: EventTarget | null): boolean {
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLInputElement) return TEXT_INPUT_TYPES.has(target.type);
  if (!(target instanceof HTMLElement)) return false;
  // Editability is inherited: the nearest element that says decides. (`isContentEditable` is
  // missing where no layout is done, as in unit tests.)
  const says = target.closest('[contenteditable]');
  return says !== null && says.getAttribute('contenteditable') !== 'false';
}
