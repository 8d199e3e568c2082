/**
 * The list index of the note holder an event happened in; -1 outside every holder. A windowed
 * list draws only some of its notes, each holder alone in a slot (a child element of `list`) and
 * carrying its index as `data-index`. The holder is found by walking up to the slot, so nothing
 * inside a note's markup (which may carry any class or attribute) is ever read.
 */
export function holderIndex(list: Element, target: EventTarget | null): number {
  let node = target instanceof Node ? target : null;
  while (node && node.parentNode !== list) node = node.parentNode;
  if (!(node instanceof Element) || node.childElementCount !== 1) return -1;
  const holder = node.firstElementChild;
  if (!(holder instanceof HTMLElement) || !holder.classList.contains('noteHolder')) return -1;
  const index = holder.dataset.index ?? '';
  return /^\d+$/.test(index) ? Number(index) : -1;
}
