import { flip } from 'svelte/animate';
import type { AnimationConfig, FlipParams } from 'svelte/animate';

/**
 * The moves of a long list's items, animated as Svelte's `animate:flip` animates them (First,
 * Last, Invert, Play), but only for the items near the visible part of the list. `animate:flip`
 * measures every item before and after every change and, when many items leave at once, forces a
 * layout per item; with thousands of notes that takes seconds to minutes. An item that moves
 * where nobody sees it needs no animation: only a move that starts or ends in the visible part
 * is played (each animation is a layer of its own to paint, and a note inserted in the middle of
 * the window moved the dozens of items below it, most out of sight).
 *
 * `capture` runs before the list's elements change, `play` after.
 */
export class ListFlip {
  #from = new Map<Element, DOMRect>();
  #running = new WeakMap<Element, Animation>();
  #view: Element | null = null;
  #shownBefore: DOMRect | null = null;

  /**
   * Notes where the items of `list` (its children) are that lie within one view height above or
   * below the visible part of `view`, the list's scrolling ancestor.
   */
  capture(list: Element, view: Element): void {
    this.#from.clear();
    const items = list.children;
    const shown = view.getBoundingClientRect();
    this.#view = view;
    this.#shownBefore = shown;
    const top = shown.top - shown.height;
    const bottom = shown.bottom + shown.height;
    // The items run down the list in order: the first near the view is found by halving.
    let low = 0;
    let high = items.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if ((items[middle] as Element).getBoundingClientRect().bottom < top) low = middle + 1;
      else high = middle;
    }
    for (let index = low; index < items.length; index++) {
      const item = items[index] as Element;
      const rect = item.getBoundingClientRect();
      if (rect.top > bottom) break;
      this.#from.set(item, rect);
    }
  }

  /** Forgets what was captured: the next change is drawn without animation. */
  forget(): void {
    this.#from.clear();
  }

  /**
   * Animates every captured item that is still in the list and has moved. All measuring comes
   * before all animating: each animation started changes styles, and a measure after it would
   * lay out the whole list again.
   */
  play(params: FlipParams): void {
    const captured = [...this.#from].filter(([item]) => item.isConnected);
    this.#from = new Map();
    const shownBefore = this.#shownBefore;
    const shownAfter = this.#view?.getBoundingClientRect() ?? null;
    for (const [item] of captured) this.#running.get(item)?.cancel();
    const moved: [Element, AnimationConfig][] = [];
    for (const [item, before] of captured) {
      const after = item.getBoundingClientRect();
      const seen = overlaps(before, shownBefore) || overlaps(after, shownAfter);
      if (
        seen &&
        (before.left !== after.left ||
          before.right !== after.right ||
          before.top !== after.top ||
          before.bottom !== after.bottom)
      ) {
        moved.push([item, flip(item, { from: before, to: after }, params)]);
      }
    }
    for (const [item, move] of moved) {
      const running = item.animate(keyframes(move), { duration: move.duration, fill: 'forwards' });
      running.onfinish = () => running.cancel();
      this.#running.set(item, running);
    }
  }
}

/** Whether `item` reaches into `shown` (a view's box; null when there is none). */
function overlaps(item: DOMRect, shown: DOMRect | null): boolean {
  return shown !== null && item.bottom > shown.top && item.top < shown.bottom;
}

/** The frames Svelte plays for a move: its `css` at 60 steps a second, eased. */
function keyframes({ css, duration = 0, easing = (t: number) => t }: AnimationConfig): Keyframe[] {
  const steps = Math.ceil(duration / (1000 / 60));
  const frames: Keyframe[] = [];
  for (let step = 0; step <= steps; step++) {
    const t = easing(step / steps);
    frames.push(cssKeyframe(css?.(t, 1 - t) ?? ''));
  }
  return frames;
}

/** `transform: a; b: c;` as a keyframe. */
function cssKeyframe(css: string): Keyframe {
  const frame: Keyframe = {};
  for (const declaration of css.split(';')) {
    const [property, value] = declaration.split(':');
    if (!property || value === undefined) break;
    const name = property.trim().replace(/-([a-z])/g, (_, letter: string) => letter.toUpperCase());
    frame[name] = value.trim();
  }
  return frame;
}
