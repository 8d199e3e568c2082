import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it } from 'vitest';
import App from './App.svelte';
import { navigate, startRouter } from './shared/router/router';

let app: ReturnType<typeof mount> | undefined;
let stopRouter: (() => void) | undefined;

afterEach(() => {
  if (app) unmount(app);
  stopRouter?.();
  app = undefined;
  document.body.replaceChildren();
});

/** Starts the shell at `path` the way main.ts does and waits until a page is shown. */
async function showAt(path: string): Promise<void> {
  window.history.replaceState(null, '', path);
  stopRouter = startRouter();
  app = mount(App, { target: document.body });
  await settled();
}

async function settled(): Promise<void> {
  await expect.poll(() => document.querySelector('[data-page]')).not.toBeNull();
  flushSync();
}

const shown = () => ({
  page: document.querySelector('[data-page]')?.getAttribute('data-page'),
  heading: document.querySelector('main h1')?.textContent,
});

describe('the page shell', () => {
  it.each([
    ['/', 'home', 'Home'],
    ['/collection', 'collection', 'Collection'],
    ['/quicknote', 'quicknote', 'Quick Note'],
    ['/settings', 'settings', 'Settings'],
    ['/themeeditor', 'themeeditor', 'Theme Editor'],
  ])('shows the page of %s inside the layout', async (path, page, heading) => {
    await showAt(path);
    expect(shown()).toEqual({ page, heading });
    expect(document.querySelector('header')?.hasAttribute('data-vellix-drag-region')).toBe(true);
  });

  it('shows 404 "Not Found" below the title bar for a path that names no page', async () => {
    await showAt('/nowhere');
    expect(shown().page).toBe('error');
    expect(document.querySelector('main h1')?.textContent).toBe('404');
    expect(document.querySelector('main p')?.textContent).toBe('Not Found');
    expect(document.querySelector('header')?.hasAttribute('data-vellix-drag-region')).toBe(true);
  });

  it('replaces the page on navigation and keeps the layout', async () => {
    await showAt('/');
    const header = document.querySelector('header');
    navigate('quicknote');
    await expect.poll(() => shown().page).toBe('quicknote');
    expect(document.querySelector('header')).toBe(header);
    expect(document.querySelectorAll('[data-page]').length).toBe(1);
  });
});
