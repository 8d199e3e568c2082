import type { Action } from 'svelte/action';

export interface OutclickAttributes {
  onoutclick?: (event: CustomEvent<null>) => void;
}

/**
 * Sends the element an "outclick" event for every click outside it, so a menu or dialog can
 * close itself. That click stops at the document (the listener runs in the capture phase): it
 * closes the menu without also pressing the control under the pointer.
 */
export const outclick: Action<HTMLElement, undefined, OutclickAttributes> = (node) => {
  const onClick = (event: MouseEvent) => {
    // Any node counts, so a click on an icon drawn in SVG inside a menu stays inside it.
    if (event.target instanceof Node && node.contains(event.target)) return;
    event.stopPropagation();
    node.dispatchEvent(new CustomEvent('outclick', { detail: null }));
  };
  document.addEventListener('click', onClick, true);
  return {
    destroy() {
      document.removeEventListener('click', onClick, true);
    },
  };
};
