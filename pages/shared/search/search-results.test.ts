import { describe, expect, it } from 'vitest';
import type { SearchHit } from '../data/search';
import { excerptParts, firstHits, groupByCollection, shownOrder } from './search-results';

const hit = (noteId: number, collectionId: number, collectionName: string): SearchHit => ({
  noteId,
  collectionId,
  collectionName,
  excerpt: '',
});

describe('groupByCollection', () => {
  it('orders the groups by their best hit and keeps the order within each', () => {
    const groups = groupByCollection([
      hit(1, 7, 'Work'),
      hit(2, 3, 'Trip'),
      hit(3, 7, 'Work'),
      hit(4, 3, 'Trip'),
      hit(5, 9, 'Home'),
    ]);
    expect(groups.map((group) => [group.collectionName, group.hits.map((h) => h.noteId)])).toEqual([
      ['Work', [1, 3]],
      ['Trip', [2, 4]],
      ['Home', [5]],
    ]);
  });

  it('gives no group for no hits', () => {
    expect(groupByCollection([])).toEqual([]);
  });
});

describe('shownOrder', () => {
  it('lists the hits collection by collection, not in the order found', () => {
    const found = [hit(1, 7, 'Work'), hit(2, 3, 'Trip'), hit(3, 7, 'Work')];
    expect(shownOrder(groupByCollection(found)).map((h) => h.noteId)).toEqual([1, 3, 2]);
  });
});

describe('firstHits', () => {
  const groups = groupByCollection([
    hit(1, 7, 'Work'),
    hit(2, 3, 'Trip'),
    hit(3, 7, 'Work'),
    hit(4, 9, 'Home'),
  ]);
  const taken = (count: number) =>
    firstHits(groups, count).map((group) => [
      group.collectionName,
      group.hits.map((h) => h.noteId),
    ]);

  it.each([
    [0, []],
    [1, [['Work', [1]]]],
    [2, [['Work', [1, 3]]]],
    [
      3,
      [
        ['Work', [1, 3]],
        ['Trip', [2]],
      ],
    ],
    [
      9,
      [
        ['Work', [1, 3]],
        ['Trip', [2]],
        ['Home', [4]],
      ],
    ],
  ])('takes the first %i hits in the order shown', (count, expected) => {
    expect(taken(count)).toEqual(expected);
  });
});

describe('excerptParts', () => {
  it.each([
    ['plain text', [['plain text', false]]],
    [
      '\u0002Draft\u0003 of the \u0002plan\u0003…',
      [
        ['Draft', true],
        [' of the ', false],
        ['plan', true],
        ['…', false],
      ],
    ],
    [
      '…two\nlines\u0002 here\u0003',
      [
        ['…two lines', false],
        [' here', true],
      ],
    ],
    // a mark without its partner still ends the match at the end of the text
    [
      'start \u0002open',
      [
        ['start ', false],
        ['open', true],
      ],
    ],
    ['', []],
  ])('%j', (excerpt, expected) => {
    expect(excerptParts(excerpt).map((part) => [part.text, part.matched])).toEqual(expected);
  });
});
