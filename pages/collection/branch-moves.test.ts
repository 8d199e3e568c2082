import { describe, expect, it } from 'vitest';
import { applyBlockMove, branchDrop, branchEnd, branchStep, shiftedDepths } from './branch-moves';

// An outline written as "name depth" pairs: "a0 b1 c2" is a, its child b, and b's child c.
const outline = (text: string) =>
  text.split(' ').map((item) => ({ name: item[0] ?? '', indents: Number(item.slice(1)) }));
const written = (list: readonly { name: string; indents: number }[]) =>
  list.map(({ name, indents }) => `${name}${indents}`).join(' ');

const SAMPLE = 'a0 b1 c2 d1 e0 f1 g0';

describe('branchEnd', () => {
  it.each([
    [0, 4],
    [1, 3],
    [2, 3],
    [3, 4],
    [4, 6],
    [6, 7],
  ])('the branch at %i ends before %i', (index, end) => {
    expect(branchEnd(outline(SAMPLE), index)).toBe(end);
  });
});

describe('branchStep', () => {
  it.each([
    ['a top-level branch down past the next one', 0, 'down', 'e0 f1 a0 b1 c2 d1 g0'],
    ['a top-level branch up past the previous one', 4, 'up', 'e0 f1 a0 b1 c2 d1 g0'],
    ['a child with its own child down past its sibling', 1, 'down', 'a0 d1 b1 c2 e0 f1 g0'],
    ['a child up past its sibling and that one’s child', 3, 'up', 'a0 d1 b1 c2 e0 f1 g0'],
    ['the last branch up past a branch of several', 6, 'up', 'a0 b1 c2 d1 g0 e0 f1'],
  ])('moves %s', (_name, index, direction, after) => {
    const list = outline(SAMPLE);
    const move = branchStep(list, index, direction as 'up' | 'down');
    expect(move).not.toBeNull();
    expect(written(applyBlockMove(list, move!))).toBe(after);
  });

  it.each([
    ['the first note up', 0, 'up'],
    ['the last branch down', 6, 'down'],
    ['a first child up (past its parent)', 1, 'up'],
    ['a last child down (out of its parent)', 3, 'down'],
    ['an only child down', 2, 'down'],
    ['an index outside the list', 9, 'up'],
  ])('leaves %s where it is', (_name, index, direction) => {
    expect(branchStep(outline(SAMPLE), index, direction as 'up' | 'down')).toBeNull();
  });

  it('reads a missing depth as the top level', () => {
    const list = [{ indents: undefined }, { indents: 1 }, {}];
    expect(branchStep(list, 0, 'down')).toEqual({ start: 0, end: 2, to: 1 });
  });
});

describe('branchDrop', () => {
  it.each([
    ['on a note above: before it', 4, 1, 'a0 e0 f1 b1 c2 d1 g0'],
    ['on a note below: after that note’s branch', 0, 4, 'e0 f1 a0 b1 c2 d1 g0'],
    ['on the last note', 1, 6, 'a0 d1 e0 f1 g0 b1 c2'],
  ])('drops a branch %s', (_name, from, target, after) => {
    const list = outline(SAMPLE);
    expect(written(applyBlockMove(list, branchDrop(list, from, target)!))).toBe(after);
  });

  it.each([
    ['on itself', 0, 0],
    ['inside its own branch', 0, 2],
    ['outside the list', 0, 7],
  ])('does not drop a branch %s', (_name, from, target) => {
    expect(branchDrop(outline(SAMPLE), from, target)).toBeNull();
  });
});

describe('shiftedDepths', () => {
  it.each([
    ['indents a branch whole', 1, 1, 5, [2, 3]],
    ['outdents a branch whole', 3, -1, 3, [0]],
    ['outdents a top-level note with children nowhere', 0, -1, 3, null],
    ['keeps a branch whose deepest note would pass the limit', 1, 1, 2, null],
    ['indents to the limit exactly', 1, 1, 3, [2, 3]],
  ])('%s', (_name, index, by, maxDepth, depths) => {
    expect(shiftedDepths(outline(SAMPLE), index, by as 1 | -1, maxDepth)).toEqual(depths);
  });
});
