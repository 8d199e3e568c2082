// @vitest-environment node
import type { Component } from 'svelte';
import { describe, expect, it, vi } from 'vitest';
import type { Route } from './match-route';
import { loadPage, type LoadFailureHandling } from './page-loader';
import { BUILD_VERSION } from './version';

const Home: Component = () => ({});

const routes: Route[] = [
  { path: '/', load: () => Promise.resolve({ default: Home }) },
  {
    path: '/collection',
    load: () => Promise.reject(new TypeError('Importing a module script failed.')),
  },
];

function failureHandling(served: string | null): LoadFailureHandling & { reload: () => void } {
  return { servedVersion: () => Promise.resolve(served), reload: vi.fn() };
}

describe('loadPage', () => {
  it('shows the page of a known path', async () => {
    await expect(loadPage(routes, '/')).resolves.toEqual({ kind: 'page', component: Home });
  });

  it('shows 404 "Not Found" for a path that names no page, without loading anything', async () => {
    const handling = failureHandling('other');
    await expect(loadPage(routes, '/nowhere', handling)).resolves.toEqual({
      kind: 'error',
      status: 404,
      message: 'Not Found',
    });
    expect(handling.reload).not.toHaveBeenCalled();
  });

  it.each([
    ['the same build is served', BUILD_VERSION, false],
    ['the version record cannot be read', null, false],
    ['a newer build is served', `${BUILD_VERSION}1`, true],
  ])('when a page fails to load and %s, reloads: %s', async (_name, served, reloads) => {
    const handling = failureHandling(served);
    await expect(loadPage(routes, '/collection', handling)).resolves.toEqual({
      kind: 'error',
      status: 500,
      message: 'Importing a module script failed.',
    });
    expect(vi.mocked(handling.reload).mock.calls.length).toBe(reloads ? 1 : 0);
  });
});
