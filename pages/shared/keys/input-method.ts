// While an input method composes text (Chinese, Japanese, Korean, dead keys), the keys it reads
// are its own: Enter commits the composition, the arrows pick a candidate.

type KeyPress = Pick<KeyboardEvent, 'isComposing' | 'keyCode'>;

// WebKit sends the key that starts or ends a composition with keyCode 229, and not always with
// isComposing set.
const COMPOSITION_KEY_CODE = 229;

/** Whether the key press belongs to an input method's composition, so the page must ignore it. */
export function belongsToInputMethod(press: KeyPress): boolean {
  return press.isComposing || press.keyCode === COMPOSITION_KEY_CODE;
}
