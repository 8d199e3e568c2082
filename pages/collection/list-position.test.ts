import { describe, expect, it } from 'vitest';
import { firstShownIndex, keepListPosition, takeListPosition } from './list-position';

describe('keepListPosition', () => {
  it('hands the index to the same collection once, and to no other', () => {
    keepListPosition(4, 120);
    expect(takeListPosition(5)).toBe(null);
    keepListPosition(4, 120);
    expect(takeListPosition(4)).toBe(120);
    expect(takeListPosition(4)).toBe(null);
  });
});

describe('firstShownIndex', () => {
  /** An area at the top of the page holding holders [index, top, bottom] each. */
  function areaWith(holders: [number, number, number][], areaTop = 100): HTMLElement {
    const area = document.createElement('div');
    area.getBoundingClientRect = () => ({ top: areaTop }) as DOMRect;
    for (const [index, top, bottom] of holders) {
      const holder = document.createElement('div');
      holder.dataset.index = String(index);
      holder.getBoundingClientRect = () => ({ top, bottom }) as DOMRect;
      area.append(holder);
    }
    return area;
  }

  it('is the first note reaching below the top of the window, in any drawing order', () => {
    expect(
      firstShownIndex(
        areaWith([
          [12, 140, 200],
          [10, 20, 80],
          [11, 80, 140],
        ]),
      ),
    ).toBe(11);
  });

  it('is null when nothing is drawn, and a note ending at the top is not shown', () => {
    expect(firstShownIndex(areaWith([]))).toBe(null);
    expect(firstShownIndex(areaWith([[3, 40, 100]]))).toBe(null);
  });
});
