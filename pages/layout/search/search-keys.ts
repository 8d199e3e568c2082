import { pagePaths } from '../../shared/state/navigation';
import type { SearchRequest } from './search-request';

type FindKeyEvent = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey'>;

/**
 * The search Ctrl+F opens on the page at `path`: on the home page across every collection, on
 * the collection page limited to the collection shown; null for any other key or page. (Ctrl+K,
 * search from anywhere, is one of the frame's shortcuts.)
 */
export function findKeyRequest(event: FindKeyEvent, path: string): SearchRequest | null {
  if (!event.ctrlKey || event.shiftKey || event.altKey || event.metaKey) return null;
  if (event.key.toLowerCase() !== 'f') return null;
  if (path === pagePaths.home) return { limited: false };
  if (path === pagePaths.collection) return { limited: true };
  return null;
}
