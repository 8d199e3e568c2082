import { describe, expect, it } from 'vitest';
import { applyBlockMove } from './branch-moves';
import { foldedAncestors, foldList, shownDrop, shownStep } from './fold-view';

// An outline written as "id depth" pairs: "1:0 2:1" is note 1 and its child 2.
const outline = (text: string) =>
  text.split(' ').map((item) => {
    const [id, depth] = item.split(':').map(Number);
    return { id: id ?? 0, indents: depth ?? 0 };
  });
const written = (list: readonly { id: number; indents: number }[]) =>
  list.map(({ id, indents }) => `${id}:${indents}`).join(' ');

// 1 holds 2 (which holds 3) and 4; 5 holds 6; 7 stands alone.
const SAMPLE = outline('1:0 2:1 3:2 4:1 5:0 6:1 7:0');
const ids = (list: readonly { id: number }[]) => list.map(({ id }) => id);

describe('foldList', () => {
  it.each([
    ['nothing folded', [], [1, 2, 3, 4, 5, 6, 7]],
    ['a top-level note', [1], [1, 5, 6, 7]],
    ['a child, inside an unfolded parent', [2], [1, 2, 4, 5, 6, 7]],
    ['a note inside a folded branch (the outer fold wins)', [1, 2], [1, 5, 6, 7]],
    ['two branches', [2, 5], [1, 2, 4, 5, 7]],
    ['a note without a branch (nothing to hide)', [3, 7], [1, 2, 3, 4, 5, 6, 7]],
  ])('draws the right notes with %s', (_name, folded, shown) => {
    const view = foldList(SAMPLE, new Set(folded));
    expect(ids(view.shown)).toEqual(shown);
    expect(view.hides).toBe(shown.length < SAMPLE.length);
    // Every drawn note maps to its place in the whole list and back.
    view.shown.forEach((entry, at) => {
      expect(SAMPLE[view.fullIndex(at)]).toBe(entry);
      expect(view.shownIndex(view.fullIndex(at))).toBe(at);
    });
  });

  it('counts what each fold hides, and maps a hidden note to nothing', () => {
    const view = foldList(SAMPLE, new Set([1, 5]));
    expect(SAMPLE.map((_, index) => view.hiddenBelow(index))).toEqual([3, 0, 0, 0, 1, 0, 0]);
    expect([view.shownIndex(2), view.shownIndex(5), view.shownIndex(99)]).toEqual([-1, -1, -1]);
  });
});

describe('foldedAncestors', () => {
  it.each([
    ['a grandchild under two folds', 2, [1, 2], [2, 1]],
    ['a grandchild whose parent only is folded', 2, [2], [2]],
    ['a note after a folded sibling (not its ancestor)', 3, [2], []],
    ['a top-level note', 4, [1], []],
  ])('%s', (_name, index, folded, found) => {
    expect(foldedAncestors(SAMPLE, index, new Set(folded))).toEqual(found);
  });
});

describe('moves among the drawn notes', () => {
  it.each([
    ['down past a folded branch, whole', [5], 3, 'down', '1:0 2:1 3:2 5:0 6:1 4:1 7:0'],
    ['a folded note up, with what it hides', [5], 4, 'up', '1:0 2:1 3:2 5:0 6:1 4:1 7:0'],
    ['a folded note down, with what it hides', [2], 1, 'down', '1:0 4:1 2:1 3:2 5:0 6:1 7:0'],
    ['one note by one place without folds', [], 0, 'down', '2:1 1:0 3:2 4:1 5:0 6:1 7:0'],
  ])('Ctrl+Up/Down moves %s', (_name, folded, from, direction, after) => {
    const move = shownStep(foldList(SAMPLE, new Set(folded)), from, direction as 'up' | 'down');
    expect(written(applyBlockMove(SAMPLE, move!))).toBe(after);
  });

  it.each([
    ['the first note up', [], 0, 'up'],
    ['the last drawn note down', [5], 6, 'down'],
    ['a hidden note', [1], 2, 'down'],
  ])('Ctrl+Up/Down leaves %s', (_name, folded, from, direction) => {
    expect(shownStep(foldList(SAMPLE, new Set(folded)), from, direction as 'up' | 'down')).toBe(
      null,
    );
  });

  it.each([
    [
      'a note on a folded one below it: after what that one hides',
      [5],
      3,
      4,
      false,
      '1:0 2:1 3:2 5:0 6:1 4:1 7:0',
    ],
    ['a folded note, with what it hides', [5], 4, 0, false, '5:0 6:1 1:0 2:1 3:2 4:1 7:0'],
    [
      'a note with Alt held: its whole branch, folded or not',
      [],
      1,
      6,
      true,
      '1:0 4:1 5:0 6:1 7:0 2:1 3:2',
    ],
  ])('drops %s', (_name, folded, from, target, withBranch, after) => {
    const move = shownDrop(SAMPLE, foldList(SAMPLE, new Set(folded)), from, target, withBranch);
    expect(written(applyBlockMove(SAMPLE, move!))).toBe(after);
  });
});
