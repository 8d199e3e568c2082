// Alt+Left and Alt+Right walk the history, as the title bar's Back button offers, on every page.
// WebKitGTK gives the two keys no meaning in a text field either, so they walk the history there
// too (the quick note page's box always has the focus).

export type HistoryStep = 'back' | 'forward';

type HistoryKey = Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'shiftKey' | 'metaKey'>;

/** The history step of a key press: Alt with Left or Right and no other modifier. */
export function historyStep(event: HistoryKey): HistoryStep | null {
  if (!event.altKey || event.ctrlKey || event.shiftKey || event.metaKey) return null;
  if (event.key === 'ArrowLeft') return 'back';
  if (event.key === 'ArrowRight') return 'forward';
  return null;
}
