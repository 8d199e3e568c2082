import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { get } from 'svelte/store';
import { currentPath, navigate, startRouter } from './router';

let stop: () => void;
let seen: string[];
let unsubscribe: () => void;

beforeEach(() => {
  // A fresh entry drops any forward history left by an earlier test, so lengths compare.
  window.history.pushState(null, '', '/quicknote');
  stop = startRouter();
  seen = [];
  unsubscribe = currentPath.subscribe((path) => seen.push(path));
});

afterEach(() => {
  unsubscribe();
  stop();
  document.body.replaceChildren();
});

function popped(): Promise<void> {
  return new Promise((resolve) =>
    window.addEventListener('popstate', () => resolve(), { once: true }),
  );
}

describe('navigate', () => {
  it('pushes a history entry and announces the new path', () => {
    const before = window.history.length;
    navigate('collection');
    expect(window.location.pathname).toBe('/collection');
    expect(window.history.length).toBe(before + 1);
    expect(seen).toEqual(['/quicknote', '/collection']);
  });

  it('replaces the entry when asked', () => {
    const before = window.history.length;
    navigate('/settings', { replace: true });
    expect(window.location.pathname).toBe('/settings');
    expect(window.history.length).toBe(before);
  });

  it('announces a path only when it changes', () => {
    navigate('/quicknote?again');
    expect(seen).toEqual(['/quicknote']);
  });

  it('refuses a target on another origin and stays', () => {
    expect(() => navigate('https://example.com/')).toThrow();
    expect(get(currentPath)).toBe('/quicknote');
  });
});

describe('history and links', () => {
  it('going back shows the previous path again', async () => {
    navigate('/themeeditor');
    const back = popped();
    window.history.back();
    await back;
    expect(get(currentPath)).toBe('/quicknote');
  });

  it('a same-origin link navigates inside the document', () => {
    document.body.innerHTML = '<a href="/settings">Settings</a>';
    const before = window.history.length;
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    document.querySelector('a')?.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(get(currentPath)).toBe('/settings');
    expect(window.history.length).toBe(before + 1);
  });

  it('a link to the page already shown adds no history entry', () => {
    document.body.innerHTML = '<a href="/quicknote">Quick Note</a>';
    const before = window.history.length;
    document
      .querySelector('a')
      ?.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
    expect(window.history.length).toBe(before);
  });

  it('after stopping, links are left to the web view', () => {
    stop();
    document.body.innerHTML = '<a href="/settings">Settings</a>';
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    document.addEventListener('click', (event) => event.preventDefault(), { once: true });
    document.querySelector('a')?.dispatchEvent(click);
    expect(get(currentPath)).toBe('/quicknote');
  });
});
