/**
 * The index of the note holder (a child element of `list` with class `noteHolder`) an event
 * happened in; -1 outside every holder. Found by the holder's place among the list's children,
 * never from anything inside a note's markup.
 */
export function holderIndex(list: Element, target: EventTarget | null): number {
  let node = target instanceof Node ? target : null;
  while (node && node.parentNode !== list) node = node.parentNode;
  if (!(node instanceof Element) || !node.classList.contains('noteHolder')) return -1;
  return Array.prototype.indexOf.call(list.children, node);
}
