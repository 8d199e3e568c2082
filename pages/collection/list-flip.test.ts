import { afterEach, describe, expect, it, vi } from 'vitest';
import { ListFlip } from './list-flip';

const HEIGHT = 50;
const params = { duration: 100, easing: (t: number) => t };

interface Item extends HTMLElement {
  top: number;
  played: { frames: Keyframe[]; options: KeyframeAnimationOptions; cancel: () => void }[];
}

/** A list of `count` items, 50 px each, and a view showing 200 px of it from `scrolled` on. */
function drawList(count: number, scrolled: number) {
  const view = document.createElement('div');
  const list = document.createElement('div');
  view.append(list);
  document.body.append(view);
  view.getBoundingClientRect = () => new DOMRect(0, 0, 100, 200);
  const items: Item[] = [];
  for (let index = 0; index < count; index++) {
    const item = Object.assign(document.createElement('div'), {
      top: index * HEIGHT - scrolled,
      played: [],
    }) as Item;
    item.style.transformOrigin = '50px 25px';
    Object.defineProperties(item, {
      clientWidth: { value: 100 },
      clientHeight: { value: HEIGHT },
      currentCSSZoom: { value: 1 },
    });
    item.getBoundingClientRect = vi.fn(() => new DOMRect(0, item.top, 100, HEIGHT));
    item.animate = (frames, options) => {
      const running = { frames, options, cancel: vi.fn(), onfinish: null };
      item.played.push(running as never);
      return running as never;
    };
    list.append(item);
    items.push(item);
  }
  return { view, list, items };
}

const transforms = (item: Item) =>
  item.played.map((running) => running.frames.map((frame) => frame.transform));

afterEach(() => document.body.replaceChildren());

describe('ListFlip', () => {
  it('animates only the moves seen in the visible part, measuring few other items', () => {
    const { view, list, items } = drawList(1000, 10000);
    const moves = new ListFlip();
    moves.capture(list, view);
    const measured = items.filter(
      (item) => vi.mocked(item.getBoundingClientRect).mock.calls.length > 0,
    );
    for (const item of items) item.top += 10;
    moves.play(params);
    // The view shows 10000 to 10200 px of the list: items 199 to 203 are in it before or after
    // moving 10 px down; the others within a view height of it moved out of sight.
    const animated = items.flatMap((item, index) => (item.played.length > 0 ? [index] : []));
    expect(animated).toEqual([199, 200, 201, 202, 203]);
    expect(measured.length).toBeLessThan(40);
  });

  it.each([
    ['from above the view into it', -150, 100, 1],
    ['from the view to below it', 50, 350, 1],
    ['below the view, staying there', 250, 300, 0],
    ['above the view, staying there', -180, -120, 0],
  ])('an item moving %s is animated %s times', (_, from, to, times) => {
    const { view, list, items } = drawList(1, 0);
    const [item] = items as [Item];
    item.top = from;
    const moves = new ListFlip();
    moves.capture(list, view);
    item.top = to;
    moves.play(params);
    expect(item.played).toHaveLength(times);
  });

  it('animates the moved items from where they were, as animate:flip does', () => {
    const { view, list, items } = drawList(10, 0);
    const moves = new ListFlip();
    moves.capture(list, view);
    const [first, second, third] = items as [Item, Item, Item];
    [first.top, second.top] = [HEIGHT, 0];
    third.remove();
    moves.play(params);
    const shifts = transforms(first).map((frames) =>
      frames.map((transform) => Number(/translate\(0px, (.*)px\)/.exec(String(transform))?.[1])),
    );
    expect(shifts).toHaveLength(1);
    const expected = [-50, -41.6667, -33.3333, -25, -16.6667, -8.3333, 0];
    shifts[0]?.forEach((shift, step) => expect(shift).toBeCloseTo(expected[step] ?? NaN, 3));
    expect(shifts[0]).toHaveLength(expected.length);
    expect(second.played[0]?.options).toEqual({ duration: 100, fill: 'forwards' });
    expect(items.map((item) => item.played.length)).toEqual([1, 1, 0, 0, 0, 0, 0, 0, 0, 0]);
  });

  it('starts a move again from a running one, and draws nothing after forget', () => {
    const { view, list, items } = drawList(3, 0);
    const moves = new ListFlip();
    const first = items[0] as Item;
    moves.capture(list, view);
    first.top = HEIGHT;
    moves.play(params);
    moves.capture(list, view);
    first.top = 2 * HEIGHT;
    moves.play(params);
    expect(first.played[0]?.cancel).toHaveBeenCalled();
    expect(first.played).toHaveLength(2);

    moves.capture(list, view);
    moves.forget();
    first.top = 0;
    moves.play(params);
    expect(first.played).toHaveLength(2);
  });

  it('measures every moved item before it starts any animation', () => {
    const { view, list, items } = drawList(6, 0);
    const moves = new ListFlip();
    moves.capture(list, view);
    const events: string[] = [];
    for (const item of items) {
      const measure = item.getBoundingClientRect;
      item.getBoundingClientRect = () => (events.push('measure'), measure());
      const animate = item.animate.bind(item);
      item.animate = (frames, options) => (events.push('animate'), animate(frames, options));
      item.top += HEIGHT;
    }
    moves.play(params);
    // The view shows the first 200 px: the first four items are seen moving.
    expect(events).toEqual([...items.map(() => 'measure'), ...Array(4).fill('animate')]);
  });
});
