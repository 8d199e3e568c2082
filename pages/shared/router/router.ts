import { writable, type Readable } from 'svelte/store';
import { linkTarget } from './links';
import { resolvePath } from './paths';

const path = writable(window.location.pathname);

/** The path of the page being shown; subscribers get it at once and after every navigation. */
export const currentPath: Readable<string> = { subscribe: path.subscribe };

function here(): string {
  const { pathname, search, hash } = window.location;
  return pathname + search + hash;
}

/**
 * Shows the page at `target` without loading a new document. A relative target resolves against
 * the current path ("collection" from "/quicknote" is "/collection"). The history gains an entry
 * unless `replace` is set.
 */
export function navigate(target: string, { replace = false } = {}): void {
  const next = resolvePath(target, here());
  if (replace) window.history.replaceState(window.history.state, '', next);
  else window.history.pushState(null, '', next);
  path.set(window.location.pathname);
}

/** Follows the history (back, forward) and takes over same-origin link clicks; answers a stop. */
export function startRouter(): () => void {
  const onPopState = () => path.set(window.location.pathname);
  const onClick = (event: MouseEvent) => {
    const target = linkTarget(event, window.location);
    if (target === null) return;
    event.preventDefault();
    // A link to the page already shown adds no history entry, as in a plain document.
    navigate(target, { replace: target === here() });
  };
  window.addEventListener('popstate', onPopState);
  document.addEventListener('click', onClick);
  path.set(window.location.pathname);
  return () => {
    window.removeEventListener('popstate', onPopState);
    document.removeEventListener('click', onClick);
  };
}
