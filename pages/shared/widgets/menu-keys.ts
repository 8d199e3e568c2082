import type { Action } from 'svelte/action';
import { lookUpKey, type KeyBinding } from '../keys/key-binding';

/** What a pop-up menu's options are: its entries (a menu of actions) or its options (a choice). */
const OPTION = '[role="menuitem"]:not([disabled]), [role="option"]:not([disabled])';

export const menuKeyBindings: readonly KeyBinding<'close' | 'next' | 'previous'>[] = [
  { key: 'ArrowDown', action: 'next', does: 'Next option (round from the last to the first)' },
  { key: 'ArrowUp', action: 'previous', does: 'Previous option' },
  { key: 'Escape', action: 'close', does: 'Close the menu' },
];

/**
 * The keys of an open pop-up menu: its first option takes the focus, the up and down arrows move
 * between the options (round from the last to the first), and Escape closes the menu (`close`).
 * That Escape goes no further: a dialog the menu sits in stays open, and the page, which skips an
 * Escape whose default is taken, keeps its selection.
 */
export const menuKeys: Action<HTMLElement, () => void> = (menu, close) => {
  let closeMenu = close;
  const options = () => [...menu.querySelectorAll<HTMLElement>(OPTION)];
  options()[0]?.focus({ preventScroll: true });

  const onKeydown = (event: KeyboardEvent) => {
    const action = lookUpKey(menuKeyBindings, event);
    if (!action) return;
    event.preventDefault();
    if (action === 'close') {
      event.stopPropagation();
      closeMenu();
      return;
    }
    const all = options();
    const at = all.indexOf(document.activeElement as HTMLElement);
    const step = action === 'next' ? 1 : -1;
    all[(at + step + all.length) % all.length]?.focus();
  };
  menu.addEventListener('keydown', onKeydown);
  return {
    update(next) {
      closeMenu = next;
    },
    destroy() {
      menu.removeEventListener('keydown', onKeydown);
    },
  };
};
