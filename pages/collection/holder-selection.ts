import type { Action } from 'svelte/action';

export interface HolderSelection {
  /** Adds the holder's note to the selection, or takes it out. */
  toggle: () => void;
  /** Selects the range from the selection's anchor to the holder's note. */
  extend: () => void;
  /** Empties the selection. */
  clear: () => void;
}

/**
 * The selection gestures of a note holder. Ctrl+click toggles the note, Shift+click selects the
 * range up to it, and a plain click empties the selection. Ctrl+Enter and Shift+Enter pressed
 * inside the holder (an editable note passes them on) toggle and extend the same way.
 */
export const holderSelection: Action<HTMLElement, HolderSelection> = (holder, initial) => {
  let gestures = initial;
  const onClick = (event: MouseEvent) => {
    if (event.ctrlKey) gestures.toggle();
    else if (event.shiftKey) gestures.extend();
    else gestures.clear();
  };
  const onKeydown = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' || !(event.ctrlKey || event.shiftKey)) return;
    event.preventDefault();
    if (event.ctrlKey) gestures.toggle();
    else gestures.extend();
  };
  holder.addEventListener('click', onClick);
  holder.addEventListener('keydown', onKeydown);
  return {
    update(next) {
      gestures = next;
    },
    destroy() {
      holder.removeEventListener('click', onClick);
      holder.removeEventListener('keydown', onKeydown);
    },
  };
};
