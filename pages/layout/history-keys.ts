// Alt+Left and Alt+Right walk the history, as the title bar's Back button offers, on every page.
// WebKitGTK gives the two keys no meaning in a text field either, so they walk the history there
// too (the quick note page's box always has the focus).

import { lookUpKey, type KeyBinding } from '../shared/keys/key-binding';

export type HistoryStep = 'back' | 'forward';

type HistoryKey = Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'shiftKey' | 'metaKey'>;

const altOnly = { alt: true, ctrl: false, shift: false, meta: false } as const;

export const historyKeys: readonly KeyBinding<HistoryStep>[] = [
  { key: 'ArrowLeft', ...altOnly, action: 'back', does: 'Back to the previous page' },
  { key: 'ArrowRight', ...altOnly, action: 'forward', does: 'Forward again' },
];

/** The history step of a key press: Alt with Left or Right and no other modifier. */
export function historyStep(event: HistoryKey): HistoryStep | null {
  return lookUpKey(historyKeys, event);
}
