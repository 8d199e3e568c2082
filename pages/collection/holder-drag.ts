import type { Attachment } from 'svelte/attachments';
import { holderIndex } from './holder-index';

export interface HolderDrag {
  /** Whether holders can be dragged and dropped on (only in an outline). */
  enabled: () => boolean;
  /** Number of entries in the list. */
  count: () => number;
  /** Moves the entry at `from` to where `to` is; `withBranch` (Alt held): with its branch. */
  dropNote: (from: number, to: number, withBranch: boolean) => void;
  /** The element the list scrolls in; it scrolls while a drag is held near its top or bottom. */
  view: () => Element | undefined;
}

/** How close to the view's top or bottom edge (in pixels) a held drag scrolls the list. */
export const EDGE_ZONE = 56;
const FASTEST_STEP = 40;

/**
 * How far to scroll the view for one drag-over event at `y` (WebKit sends them every few dozen
 * milliseconds while the pointer is held still): nothing outside the edge zones, and faster the
 * nearer the edge, up to FASTEST_STEP pixels; negative is up.
 */
export function edgeScrollStep(top: number, bottom: number, y: number): number {
  const zone = Math.min(EDGE_ZONE, (bottom - top) / 4);
  if (zone <= 0) return 0;
  const depth = y < top + zone ? top + zone - y : y > bottom - zone ? y - (bottom - zone) : 0;
  const step = Math.ceil((Math.min(depth, zone) / zone) * FASTEST_STEP);
  return y < top + zone ? -step : step;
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
 * Drag and drop of the note holders of a list in an outline, listened for once on the list: a
 * dragged holder carries its index as plain text, and a drop on another holder moves the dragged
 * note to that holder's place (with its branch when Alt is held at the drop). Nothing dropped on a holder lands in a note's text.
 */
export function holderDrag(drag: HolderDrag): Attachment<HTMLElement> {
  return (list) => {
    const onDragstart = (event: DragEvent) => {
      const index = holderIndex(list, event.target);
      if (index < 0 || !drag.enabled() || !event.dataTransfer) return;
      event.dataTransfer.setData(DRAG_TYPE, String(index));
      event.dataTransfer.effectAllowed = 'move';
    };
    const onDragover = (event: DragEvent) => {
      if (!drag.enabled()) return;
      if (holderIndex(list, event.target) >= 0) event.preventDefault();
      const view = drag.view();
      if (!view) return;
      const { top, bottom } = view.getBoundingClientRect();
      const step = edgeScrollStep(top, bottom, event.clientY);
      if (step !== 0) view.scrollTop += step;
    };
    const onDrop = (event: DragEvent) => {
      const index = holderIndex(list, event.target);
      if (index < 0 || !drag.enabled()) return;
      event.preventDefault();
      const from = droppedIndex(event.dataTransfer?.getData(DRAG_TYPE) ?? '', drag.count());
      if (from !== null) drag.dropNote(from, index, event.altKey);
    };
    list.addEventListener('dragstart', onDragstart);
    list.addEventListener('dragover', onDragover);
    list.addEventListener('drop', onDrop);
    return () => {
      list.removeEventListener('dragstart', onDragstart);
      list.removeEventListener('dragover', onDragover);
      list.removeEventListener('drop', onDrop);
    };
  };
}
