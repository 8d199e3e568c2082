import type { Action } from 'svelte/action';

export interface HolderSelection {
  /** Adds the holder's note to the selection, or takes it out. */
  toggle: () => void;
}

/**
 * The selection gestures of a note holder: Ctrl+click, and Ctrl+Enter pressed inside it (an
 * editable note passes that key on), toggle the note's selection.
 */
export const holderSelection: Action<HTMLElement, HolderSelection> = (holder, initial) => {
  let gestures = initial;
  const onClick = (event: MouseEvent) => {
    if (event.ctrlKey) gestures.toggle();
  };
  const onKeydown = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' || !event.ctrlKey) return;
    event.preventDefault();
    gestures.toggle();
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
