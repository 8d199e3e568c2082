import type { Action } from 'svelte/action';

/**
 * Keyboard use of an open menu: its first option takes the focus, the up and down arrows move
 * between options, and Escape closes it (`close`).
 */
export const menuKeys: Action<HTMLElement, () => void> = (menu, close) => {
  let closeMenu = close;
  const options = () => [...menu.querySelectorAll<HTMLElement>('[role="menuitem"]')];
  options()[0]?.focus({ preventScroll: true });

  const onKeydown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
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
