import { lookUpKey, type KeyBinding } from '../../shared/keys/key-binding';
import { pagePaths } from '../../shared/state/navigation';
import type { SearchRequest } from './search-request';

type FindKeyEvent = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey'>;

export const findKeys: readonly KeyBinding<'find'>[] = [
  {
    key: 'f',
    ctrl: true,
    shift: false,
    alt: false,
    meta: false,
    action: 'find',
    does: "Find notes (on a collection's page: in that collection)",
  },
];

/** The keys of the open search panel. */
export type SearchPanelAction = 'close' | 'next' | 'previous' | 'open';

export const searchPanelKeys: readonly KeyBinding<SearchPanelAction>[] = [
  { key: 'ArrowDown', action: 'next', does: 'Next result' },
  { key: 'ArrowUp', action: 'previous', does: 'Previous result' },
  { key: 'Enter', action: 'open', does: "Open the result's collection with the note shown" },
  { key: 'Escape', action: 'close', does: 'Close search, back where you were' },
];

/**
 * The search Ctrl+F opens on the page at `path`: on the home page across every collection, on
 * the collection page limited to the collection shown; null for any other key or page. (Ctrl+K,
 * search from anywhere, is one of the frame's shortcuts.)
 */
export function findKeyRequest(event: FindKeyEvent, path: string): SearchRequest | null {
  if (lookUpKey(findKeys, event) === null) return null;
  if (path === pagePaths.home) return { limited: false };
  if (path === pagePaths.collection) return { limited: true };
  return null;
}
