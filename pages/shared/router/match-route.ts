import type { Component } from 'svelte';
import { routeKey } from './paths';

export type PageModule = { default: Component };

export interface Route {
  path: string;
  /** The page's module; a page not needed at start loads on its first visit, as its own chunk. */
  load: () => Promise<PageModule>;
}

export function matchRoute(routes: readonly Route[], pathname: string): Route | undefined {
  const key = routeKey(pathname);
  return routes.find((route) => route.path === key);
}
