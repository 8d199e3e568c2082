import type { Attachment } from 'svelte/attachments';
import { belongsToInputMethod } from '../shared/keys/input-method';
import { lookUpKey, type KeyBinding } from '../shared/keys/key-binding';
import { holderIndex } from './holder-index';

export interface HolderSelection {
  /** Adds the note at this index to the selection, or takes it out. */
  toggle: (index: number) => void;
  /** Selects the range from the selection's anchor to the note at this index. */
  extend: (index: number) => void;
  /** Empties the selection. */
  clear: () => void;
}

/** The selection keys pressed in a holder (an editable note passes them on). */
export const selectionKeys: readonly KeyBinding<'toggle' | 'extend'>[] = [
  {
    key: 'Enter',
    ctrl: true,
    action: 'toggle',
    does: 'Add the note to the selection, or take it out',
  },
  { key: 'Enter', shift: true, action: 'extend', does: 'Select the notes up to this one' },
];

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
      const action = belongsToInputMethod(event) ? null : lookUpKey(selectionKeys, event);
      if (!action) return;
      const index = holderIndex(list, event.target);
      if (index < 0) return;
      event.preventDefault();
      gestures[action](index);
    };
    list.addEventListener('click', onClick);
    list.addEventListener('keydown', onKeydown);
    return () => {
      list.removeEventListener('click', onClick);
      list.removeEventListener('keydown', onKeydown);
    };
  };
}
