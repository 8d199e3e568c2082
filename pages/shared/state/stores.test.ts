import { afterEach, describe, expect, it } from 'vitest';
import { get, type Writable } from 'svelte/store';
import { collectionToOpen, darkMode, pageTitle, showCreateCollection, themeToEdit } from './stores';

/** Subscribes and answers the values delivered after the initial one. */
function laterValues<T>(store: Writable<T>): { values: T[]; stop: () => void } {
  const values: T[] = [];
  let initial = true;
  const stop = store.subscribe((value) => {
    if (initial) initial = false;
    else values.push(value);
  });
  return { values, stop };
}

describe('shared stores', () => {
  const initial = {
    pageTitle: get(pageTitle),
    darkMode: get(darkMode),
    showCreateCollection: get(showCreateCollection),
    themeToEdit: get(themeToEdit),
    collectionToOpen: get(collectionToOpen),
  };

  afterEach(() => {
    pageTitle.set(initial.pageTitle);
    darkMode.set(initial.darkMode);
    showCreateCollection.set(initial.showCreateCollection);
    themeToEdit.set(initial.themeToEdit);
    collectionToOpen.set(initial.collectionToOpen);
  });

  it('start empty, dark, with the dialog hidden and no targets', () => {
    expect(initial).toEqual({
      pageTitle: '',
      darkMode: true,
      showCreateCollection: false,
      themeToEdit: null,
      collectionToOpen: null,
    });
  });

  it('deliver the current value at once on subscription', () => {
    pageTitle.set('Home');
    let seen: string | undefined;
    const stop = pageTitle.subscribe((value) => (seen = value));
    stop();
    expect(seen).toBe('Home');
  });

  it.each([
    ['pageTitle', pageTitle as Writable<unknown>, 'Home', 'Settings'],
    ['darkMode', darkMode as Writable<unknown>, false, true],
    ['showCreateCollection', showCreateCollection as Writable<unknown>, true, false],
    ['themeToEdit', themeToEdit as Writable<unknown>, 21, 3],
  ])('%s notifies a change of primitive value but not a repeat', (_name, store, first, second) => {
    const { values, stop } = laterValues(store);
    store.set(first);
    store.set(first);
    store.set(second);
    store.set(second);
    stop();
    expect(values).toEqual([first, second]);
  });

  it('notifies every set of an object, also the very record it holds', () => {
    const { values, stop } = laterValues(collectionToOpen);
    const trip = { id: 4, name: 'Trip' };
    collectionToOpen.set(trip);
    collectionToOpen.set(trip);
    collectionToOpen.set({ id: 4, name: 'Trip' });
    stop();
    expect(values).toHaveLength(3);
    expect(values[1]).toBe(trip);
  });

  it('notifies every set of an array or a function', () => {
    const list = [1];
    const call = () => undefined;
    for (const value of [list, call]) {
      const store = pageTitle as Writable<unknown>;
      store.set(value);
      const { values, stop } = laterValues(store);
      store.set(value);
      stop();
      expect(values).toEqual([value]);
    }
  });

  it('notifies nobody when NaN is set over NaN', () => {
    const store = themeToEdit as Writable<unknown>;
    store.set(NaN);
    const { values, stop } = laterValues(store);
    store.set(NaN);
    stop();
    expect(values).toEqual([]);
  });
});
