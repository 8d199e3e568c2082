import { writable } from 'svelte/store';

/** How search was asked for: `limited` to the collection shown, or across every collection. */
export interface SearchRequest {
  limited: boolean;
}

/** The search panel is shown while this holds a request; null when it is closed. */
export const searchRequest = writable<SearchRequest | null>(null);

export function openSearch(request: SearchRequest): void {
  searchRequest.set(request);
}

export function closeSearch(): void {
  searchRequest.set(null);
}
