import type { Action } from 'svelte/action';

/** What a pop-up menu's options are: its entries (a menu of actions) or its options (a choice). */
const OPTION = '[role="menuitem"], [role="option"]';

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
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      closeMenu();
      return;
    }
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    event.preventDefault();
    const all = options();
    const at = all.indexOf(document.activeElement as HTMLElement);
    const step = event.key === 'ArrowDown' ? 1 : -1;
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
