import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createRawSnippet, flushSync, mount, unmount } from 'svelte';
import PopupMenu from './PopupMenu.svelte';

let page: HTMLElement;
let component: ReturnType<typeof mount>;
const chosen = vi.fn<(text: string) => void>();

const label = createRawSnippet(() => ({ render: () => '<span>Pick</span>' }));
const options = createRawSnippet((close: () => () => void) => ({
  render: () =>
    '<div><button role="menuitem">One</button><button role="menuitem">Two</button></div>',
  setup(node: Element) {
    for (const option of node.querySelectorAll('button')) {
      option.addEventListener('click', () => {
        chosen(option.textContent ?? '');
        close()();
      });
    }
  },
}));

const toggle = () => page.querySelector<HTMLButtonElement>('button[aria-haspopup]')!;
const menu = () => page.querySelector<HTMLElement>('[role="menu"]');
const option = (text: string) =>
  [...page.querySelectorAll<HTMLElement>('[role="menuitem"]')].find((o) => o.textContent === text)!;

function act(run: () => void) {
  run();
  flushSync();
}

beforeEach(() => {
  document.body.innerHTML = '<main id="page"></main><button id="elsewhere">Elsewhere</button>';
  page = document.getElementById('page') as HTMLElement;
  chosen.mockClear();
  component = mount(PopupMenu, { target: page, props: { name: 'Things', label, options } });
});

afterEach(() => unmount(component));

describe('PopupMenu', () => {
  it('opens on a click, names and marks itself, and gives its first option the focus', () => {
    expect(menu()).toBeNull();
    act(() => toggle().click());
    expect(menu()?.getAttribute('aria-label')).toBe('Things');
    expect(toggle().getAttribute('aria-expanded')).toBe('true');
    expect(toggle().classList.contains('open')).toBe(true);
    expect(document.activeElement?.textContent).toBe('One');
  });

  it('closes on a second click of its button', () => {
    act(() => toggle().click());
    act(() => toggle().click());
    expect(menu()).toBeNull();
    expect(toggle().getAttribute('aria-expanded')).toBe('false');
  });

  it('closes on Escape, gives its button the focus back and lets the Escape go no further', () => {
    const reachedPage = vi.fn();
    page.addEventListener('keydown', reachedPage);
    act(() => toggle().click());
    act(() =>
      document.activeElement?.dispatchEvent(
        new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }),
      ),
    );
    expect(menu()).toBeNull();
    expect(document.activeElement).toBe(toggle());
    expect(reachedPage).not.toHaveBeenCalled();
  });

  it('runs a chosen option, then closes with the focus on its button', () => {
    act(() => toggle().click());
    act(() => option('Two').click());
    expect(chosen).toHaveBeenCalledWith('Two');
    expect(menu()).toBeNull();
    expect(document.activeElement).toBe(toggle());
  });

  it('closes on a click outside, which presses nothing there', () => {
    const pressed = vi.fn();
    const elsewhere = document.getElementById('elsewhere') as HTMLButtonElement;
    elsewhere.addEventListener('click', pressed);
    act(() => toggle().click());
    act(() => elsewhere.click());
    expect(menu()).toBeNull();
    expect(pressed).not.toHaveBeenCalled();
  });
});
