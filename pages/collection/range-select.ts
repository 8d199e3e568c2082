/**
 * Which entries a range selection (Shift+click, Shift+Enter) leaves selected, as list indices.
 *
 * `selectedOrder` holds the indices of the selected entries in the order they were selected;
 * `target` is the index of the entry the range goes to. The anchor is the selected entry nearest
 * below (or at) the target, found in selection order; with none there, the first selected entry
 * after the target. Every other selected entry is let go, and the range from the anchor to the
 * target is added in increasing index order.
 */
export interface RangeChange {
  /** Indices to unselect, in the order they are let go. */
  unselect: number[];
  /** Indices to select, in increasing order (those already selected keep their place). */
  select: number[];
}

export function rangeSelection(selectedOrder: readonly number[], target: number): RangeChange {
  if (selectedOrder.length === 0) return { unselect: [], select: [target] };
  const unselect: number[] = [];
  let anchor: number | null = null;
  for (const index of selectedOrder) {
    if (index <= target && (anchor === null || anchor < index)) {
      if (anchor !== null) unselect.push(anchor);
      anchor = index;
    } else if (index > target && anchor === null) {
      anchor = index;
    } else {
      unselect.push(index);
    }
  }
  const from = Math.min(anchor ?? target, target);
  const to = Math.max(anchor ?? target, target);
  const select: number[] = [];
  for (let index = from; index <= to; index++) select.push(index);
  return { unselect, select };
}
