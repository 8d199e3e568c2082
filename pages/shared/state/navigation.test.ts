import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { get } from 'svelte/store';
import { currentPath, startRouter } from '../router/router';
import { openCollection, openThemeEditor, pagePaths } from './navigation';
import { collectionToOpen, themeToEdit } from './stores';

let stop: () => void;

beforeEach(() => {
  window.history.replaceState(null, '', '/');
  stop = startRouter();
});

afterEach(() => {
  stop();
  collectionToOpen.set(null);
  themeToEdit.set(null);
});

describe('page paths', () => {
  it('name the five pages', () => {
    expect(pagePaths).toEqual({
      home: '/',
      collection: '/collection',
      quickNote: '/quicknote',
      settings: '/settings',
      themeEditor: '/themeeditor',
    });
  });
});

describe('openCollection', () => {
  it('hands the collection over, then shows the collection page with a history entry', () => {
    const seenOnArrival: unknown[] = [];
    const unsubscribe = currentPath.subscribe((path) => {
      if (path === '/collection') seenOnArrival.push(get(collectionToOpen));
    });
    const before = window.history.length;

    openCollection({ id: 4, name: 'Trip' });
    unsubscribe();

    expect(seenOnArrival).toEqual([{ id: 4, name: 'Trip' }]);
    expect(window.location.pathname).toBe('/collection');
    expect(window.history.length).toBe(before + 1);
  });

  it('reaches an already shown collection page through the store, also for the same record', () => {
    const trip = { id: 4, name: 'Trip' };
    openCollection(trip);
    const opened: unknown[] = [];
    let initial = true;
    const unsubscribe = collectionToOpen.subscribe((value) => {
      if (initial) initial = false;
      else opened.push(value);
    });

    openCollection(trip);
    openCollection({ id: 5, name: 'Work' });
    openCollection(trip);
    unsubscribe();

    // The record the store already holds reaches the page again: opening it once more rebuilds it.
    expect(opened).toEqual([trip, { id: 5, name: 'Work' }, trip]);
    expect(opened[0]).toBe(trip);
    expect(window.location.pathname).toBe('/collection');
  });
});

describe('openThemeEditor', () => {
  it('hands the theme id over and shows the theme editor', () => {
    window.history.replaceState(null, '', '/settings');
    openThemeEditor(21);
    expect(get(themeToEdit)).toBe(21);
    expect(window.location.pathname).toBe('/themeeditor');
  });
});
