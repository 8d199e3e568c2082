import type { Component } from 'svelte';
import { matchRoute, type Route } from './match-route';
import { BUILD_VERSION, servedVersion } from './version';

export type PageView =
  { kind: 'page'; component: Component } | { kind: 'error'; status: number; message: string };

export interface LoadFailureHandling {
  /** The version being served now; compared with the one built into these scripts. */
  servedVersion: () => Promise<string | null>;
  reload: () => void;
}

const defaultHandling: LoadFailureHandling = {
  servedVersion: () => servedVersion(),
  reload: () => window.location.reload(),
};

/**
 * What to show at `pathname`: its page, "404 Not Found" for a path that names no page, or, when
 * the page's module fails to load, a reload if a newer build is served and otherwise status 500.
 */
export async function loadPage(
  routes: readonly Route[],
  pathname: string,
  onFailure: LoadFailureHandling = defaultHandling,
): Promise<PageView> {
  const route = matchRoute(routes, pathname);
  if (!route) return { kind: 'error', status: 404, message: 'Not Found' };
  try {
    return { kind: 'page', component: (await route.load()).default };
  } catch (failure) {
    const served = await onFailure.servedVersion();
    if (served !== null && served !== BUILD_VERSION) onFailure.reload();
    const message = failure instanceof Error ? failure.message : String(failure);
    return { kind: 'error', status: 500, message };
  }
}
