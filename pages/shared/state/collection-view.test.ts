import { describe, expect, it } from 'vitest';
import { defaultCollectionView, shownPositionalId } from './collection-view';

const view = (viewCategoryId: number, viewModeId: number) => ({
  ...defaultCollectionView({ id: 4, name: 'Trip' }),
  viewCategoryId,
  viewModeId,
});

describe('shownPositionalId', () => {
  it.each([
    ['a positional', view(3, 9), 9],
    ['date added, new to old', view(1, 2), null],
    ['date modified, old to new', view(2, 3), null],
    ['no stored view', null, null],
    ['no view yet', undefined, null],
  ])('of %s', (_name, shown, expected) => {
    expect(shownPositionalId(shown)).toBe(expected);
  });
});
