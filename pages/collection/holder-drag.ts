import type { Action } from 'svelte/action';

export interface HolderDrag {
  /** Whether holders can be dragged and dropped on (only in an outline). */
  enabled: boolean;
  /** The holder's index in the list. */
  index: number;
  /** Number of entries in the list. */
  count: number;
  /** Moves the entry at `from` to `to`. */
  moveNote: (from: number, to: number) => void;
}

const DRAG_TYPE = 'text/plain';

/**
 * The list index carried by a drop, or null when the dropped text is not the decimal index of an
 * entry of the list (text dragged in from elsewhere, say).
 */
export function droppedIndex(text: string, count: number): number | null {
  if (!/^\d+$/.test(text)) return null;
  const index = Number(text);
  return index < count ? index : null;
}

/**
 * Drag and drop of note holders in an outline: a dragged holder carries its index as plain text,
 * and a drop on another holder moves the dragged note to that holder's place. Nothing dropped
 * lands in a note's text.
 */
export const holderDrag: Action<HTMLElement, HolderDrag> = (holder, initial) => {
  let drag = initial;

  const sync = () => {
    if (drag.enabled) holder.setAttribute('draggable', 'true');
    else holder.removeAttribute('draggable');
  };
  const onDragstart = (event: DragEvent) => {
    if (!drag.enabled || !event.dataTransfer) return;
    event.dataTransfer.setData(DRAG_TYPE, String(drag.index));
    event.dataTransfer.effectAllowed = 'move';
  };
  const onDragover = (event: DragEvent) => {
    if (drag.enabled) event.preventDefault();
  };
  const onDrop = (event: DragEvent) => {
    if (!drag.enabled) return;
    event.preventDefault();
    const from = droppedIndex(event.dataTransfer?.getData(DRAG_TYPE) ?? '', drag.count);
    if (from !== null) drag.moveNote(from, drag.index);
  };

  sync();
  holder.addEventListener('dragstart', onDragstart);
  holder.addEventListener('dragover', onDragover);
  holder.addEventListener('drop', onDrop);
  return {
    update(next) {
      drag = next;
      sync();
    },
    destroy() {
      holder.removeEventListener('dragstart', onDragstart);
      holder.removeEventListener('dragover', onDragover);
      holder.removeEventListener('drop', onDrop);
    },
  };
};
