import type { Action } from 'svelte/action';
import { keyName } from '../keys/key-binding';

// What the keyboard can reach inside a dialog.
const FOCUSABLE = [
  'button:not([disabled])',
  'input:not([disabled])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[contenteditable="true"]',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

/** The elements of `box` that Tab goes through, in document order. */
export function tabStops(box: HTMLElement): HTMLElement[] {
  return [...box.querySelectorAll<HTMLElement>(FOCUSABLE)];
}

/**
 * Keeps Tab and Shift+Tab inside a dialog: from its last control Tab goes round to its first, and
 * back. A dialog opened while the focus is outside it takes the focus itself, so that the keys
 * reach it (its own fields may take it from there).
 */
export const focusTrap: Action<HTMLElement> = (box) => {
  queueMicrotask(() => {
    if (!box.contains(document.activeElement)) box.focus({ preventScroll: true });
  });
  const onKeydown = (event: KeyboardEvent) => {
    if (keyName(event) !== 'Tab' || event.ctrlKey || event.altKey) return;
    const stops = tabStops(box);
    const first = stops[0];
    const last = stops.at(-1);
    if (!first || !last) {
      event.preventDefault();
      return;
    }
    const at = stops.indexOf(document.activeElement as HTMLElement);
    if (event.shiftKey && at <= 0) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (at === -1 || at === stops.length - 1)) {
      event.preventDefault();
      first.focus();
    }
  };
  box.addEventListener('keydown', onKeydown);
  return {
    destroy() {
      box.removeEventListener('keydown', onKeydown);
    },
  };
};
