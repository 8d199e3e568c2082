import { describe, expect, it } from 'vitest';
import { get } from 'svelte/store';
import { collectionToOpen, darkMode, pageTitle, showCreateCollection, themeToEdit } from './stores';

describe('shared stores', () => {
  it('start empty, dark, with the dialog hidden and no targets', () => {
    expect({
      pageTitle: get(pageTitle),
      darkMode: get(darkMode),
      showCreateCollection: get(showCreateCollection),
      themeToEdit: get(themeToEdit),
      collectionToOpen: get(collectionToOpen),
    }).toEqual({
      pageTitle: '',
      darkMode: true,
      showCreateCollection: false,
      themeToEdit: null,
      collectionToOpen: null,
    });
  });
});
