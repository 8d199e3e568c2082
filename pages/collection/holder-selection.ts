import type { Attachment } from 'svelte/attachments';
import { belongsToInputMethod } from '../shared/keys/input-method';
import { holderIndex } from './holder-index';

export interface HolderSelection {
  /** Adds the note at this index to the selection, or takes it out. */
  toggle: (index: number) => void;
  /** Selects the range from the selection's anchor to the note at this index. */
  extend: (index: number) => void;
  /** Empties the selection. */
  clear: () => void;
}

/**
 * The selection gestures on the note holders of a list, listened for once on the list. Ctrl+click
 * toggles the note, Shift+click selects the range up to it, and a plain click empties the
 * selection. Ctrl+Enter and Shift+Enter pressed inside a holder (an editable note passes them on)
 * toggle and extend the same way.
 */
export function holderSelection(gestures: HolderSelection): Attachment<HTMLElement> {
  return (list) => {
    const onClick = (event: MouseEvent) => {
      const index = holderIndex(list, event.target);
      if (index < 0) return;
      if (event.ctrlKey) gestures.toggle(index);
      else if (event.shiftKey) gestures.extend(index);
      else gestures.clear();
    };
    const onKeydown = (event: KeyboardEvent) => {
      if (event.key !== 'Enter' || !(event.ctrlKey || event.shiftKey)) return;
      if (belongsToInputMethod(event)) return;
      const index = holderIndex(list, event.target);
      if (index < 0) return;
      event.preventDefault();
      if (event.ctrlKey) gestures.toggle(index);
      else gestures.extend(index);
    };
    list.addEventListener('click', onClick);
    list.addEventListener('keydown', onKeydown);
    return () => {
      list.removeEventListener('click', onClick);
      list.removeEventListener('keydown', onKeydown);
    };
  };
}
