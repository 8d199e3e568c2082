import { describe, expect, it } from 'vitest';
import { sortMenu, type SortGroup } from '../shared/state/menus';
import { builtInThemes, copyThemes } from '../shared/state/themes';
import { resolveEditMode, resolveTheme, resolveViewMode, storedDateView } from './view-resolution';

const groups: SortGroup[] = [
  ...sortMenu.slice(0, 2),
  {
    id: 3,
    name: 'Positional:',
    icon: 'bi bi-list-ol',
    options: [{ id: 7, name: 'Plan', created_at: '', last_open: null, isSortable: false }],
  },
];

describe('resolveEditMode', () => {
  it.each([
    [1, 'Append'],
    [2, 'Free-Edit'],
    [3, 'Read-Only'],
    [0, 'Append'],
    [9, 'Append'],
  ])('mode id %i is %s', (id, name) => {
    expect(resolveEditMode(id).name).toBe(name);
  });
});

describe('resolveViewMode', () => {
  it.each([
    ['a date order', 2, 4, 'Date Modified: New to Old'],
    ['a positional', 3, 7, 'Plan'],
    ['a deleted positional', 3, 8, 'Date Added: Old to New'],
    ['an option of another group', 1, 3, 'Date Added: Old to New'],
    ['the ids a deleted positional leaves', 0, 0, 'Date Added: Old to New'],
  ])('%s', (_name, groupId, optionId, expected) => {
    const view = resolveViewMode(groups, groupId, optionId);
    const group = groups.find((candidate) => candidate.options.includes(view));
    expect(group?.id === 3 ? view.name : `${group?.name} ${view.name}`).toBe(expected);
  });
});

describe('storedDateView', () => {
  it.each([
    ['a date order', 2, 4, 'Date Modified: New to Old'],
    ['the first date order', 1, 1, 'Date Added: Old to New'],
    ['a positional', 3, 7, null],
    ['a deleted positional', 3, 8, null],
    ['an option of another group', 1, 3, null],
    ['the ids a deleted positional leaves', 0, 0, null],
  ])('%s', (_name, groupId, optionId, expected) => {
    const view = storedDateView(groups, groupId, optionId);
    const group = groups.find((candidate) => view && candidate.options.includes(view));
    expect(view ? `${group?.name} ${view.name}` : null).toBe(expected);
  });
});

describe('resolveTheme', () => {
  const themes = copyThemes(builtInThemes);

  it.each([
    [3, 'Bubbly'],
    [21, 'Bulleted'],
  ])('theme id %i is %s', (id, name) => {
    expect(resolveTheme(themes, id)?.name).toBe(name);
  });

  it('is none for an empty theme list', () => {
    expect(resolveTheme([], 1)).toBeNull();
  });
});
