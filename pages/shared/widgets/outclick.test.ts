import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { outclick } from './outclick';

let menu: HTMLElement;
let item: HTMLButtonElement;
let icon: SVGElement;
let other: HTMLButtonElement;
let destroy: () => void;
let outclicks: ReturnType<typeof vi.fn<(event: Event) => void>>;

beforeEach(() => {
  document.body.innerHTML = `
    <div id="menu"><button id="item">Item <svg id="icon"><path /></svg></button></div>
    <button id="other">Other</button>`;
  menu = document.getElementById('menu') as HTMLElement;
  item = document.getElementById('item') as HTMLButtonElement;
  icon = document.getElementById('icon') as unknown as SVGElement;
  other = document.getElementById('other') as HTMLButtonElement;
  outclicks = vi.fn<(event: Event) => void>();
  menu.addEventListener('outclick', outclicks);
  destroy = outclick(menu)?.destroy ?? (() => undefined);
});

afterEach(() => {
  destroy();
  document.body.replaceChildren();
});

/** Clicks `target` and answers whether the click reached it. */
function click(target: Element): boolean {
  let reached = false;
  target.addEventListener('click', () => (reached = true), { once: true });
  target.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
  return reached;
}

describe('outclick', () => {
  it.each([
    ['the element itself', () => menu],
    ['an item inside it', () => item],
    ['an SVG icon inside an item', () => icon],
  ])('leaves a click on %s alone', (_name, target) => {
    expect(click(target())).toBe(true);
    expect(outclicks).not.toHaveBeenCalled();
  });

  it('sends "outclick" for a click elsewhere and keeps that click from its target', () => {
    const bubbledToDocument = vi.fn();
    document.addEventListener('click', bubbledToDocument);
    expect(click(other)).toBe(false);
    document.removeEventListener('click', bubbledToDocument);

    expect(outclicks).toHaveBeenCalledOnce();
    expect(outclicks.mock.calls[0]?.[0]).toBeInstanceOf(CustomEvent);
    expect(bubbledToDocument).not.toHaveBeenCalled();
  });

  it('tells every open element about the same outside click', () => {
    const second = document.createElement('div');
    document.body.append(second);
    const secondOutclicks = vi.fn();
    second.addEventListener('outclick', secondOutclicks);
    const stopSecond = outclick(second)?.destroy;

    click(other);
    stopSecond?.();
    expect([outclicks.mock.calls.length, secondOutclicks.mock.calls.length]).toEqual([1, 1]);
  });

  it('stops listening when the element goes', () => {
    destroy();
    expect(click(other)).toBe(true);
    expect(outclicks).not.toHaveBeenCalled();
  });
});
