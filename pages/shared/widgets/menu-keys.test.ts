import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { menuKeys } from './menu-keys';

let dialog: HTMLElement;
let menu: HTMLElement;
let close: ReturnType<typeof vi.fn<() => void>>;
let destroy: () => void;

function open(role: 'menuitem' | 'option') {
  document.body.innerHTML = `
    <div id="dialog">
      <div id="menu">
        <button role="${role}">First</button>
        <span>Not an option</span>
        <button role="${role}">Second</button>
        <button role="${role}">Third</button>
      </div>
    </div>`;
  dialog = document.getElementById('dialog') as HTMLElement;
  menu = document.getElementById('menu') as HTMLElement;
  close = vi.fn<() => void>();
  destroy = menuKeys(menu, close)?.destroy ?? (() => undefined);
}

function press(key: string): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  (document.activeElement ?? menu).dispatchEvent(event);
  return event;
}

const focusedText = () => document.activeElement?.textContent;

afterEach(() => destroy());

describe.each(['menuitem', 'option'] as const)('menuKeys on options of role %s', (role) => {
  beforeEach(() => open(role));

  it('gives the first option the focus when the menu opens', () => {
    expect(focusedText()).toBe('First');
  });

  it.each([
    ['ArrowDown', ['ArrowDown'], 'Second'],
    [
      'ArrowDown past the last, round to the first',
      ['ArrowDown', 'ArrowDown', 'ArrowDown'],
      'First',
    ],
    ['ArrowUp from the first, round to the last', ['ArrowUp'], 'Third'],
    ['ArrowDown then ArrowUp', ['ArrowDown', 'ArrowDown', 'ArrowUp'], 'Second'],
  ])('%s', (_name, keys, expected) => {
    for (const key of keys) expect(press(key).defaultPrevented).toBe(true);
    expect(focusedText()).toBe(expected);
    expect(close).not.toHaveBeenCalled();
  });

  it('closes on Escape, and that Escape reaches neither the dialog around it nor the page', () => {
    const reachedDialog = vi.fn();
    dialog.addEventListener('keydown', reachedDialog);
    const event = press('Escape');
    expect(close).toHaveBeenCalledOnce();
    expect(event.defaultPrevented).toBe(true);
    expect(reachedDialog).not.toHaveBeenCalled();
  });

  it.each(['Enter', 'Tab', 'a', 'ArrowLeft'])('leaves %s to the option', (key) => {
    const reachedDialog = vi.fn();
    dialog.addEventListener('keydown', reachedDialog);
    expect(press(key).defaultPrevented).toBe(false);
    expect(reachedDialog).toHaveBeenCalledOnce();
    expect(focusedText()).toBe('First');
    expect(close).not.toHaveBeenCalled();
  });
});

describe('menuKeys', () => {
  it('closes with the latest close it was given, and hears nothing once destroyed', () => {
    open('menuitem');
    destroy();
    const first = vi.fn<() => void>();
    const later = vi.fn<() => void>();
    const action = menuKeys(menu, first);
    destroy = action?.destroy ?? (() => undefined);
    action?.update?.(later);
    press('Escape');
    expect([first.mock.calls.length, later.mock.calls.length]).toEqual([0, 1]);
    destroy();
    destroy = () => undefined;
    press('Escape');
    expect(later).toHaveBeenCalledOnce();
  });

  it('passes over a greyed-out option, from the start and with the arrows', () => {
    document.body.innerHTML = `
      <div id="menu">
        <button role="menuitem" disabled>Undo</button>
        <button role="menuitem">Find</button>
        <button role="menuitem">Exit</button>
      </div>`;
    menu = document.getElementById('menu') as HTMLElement;
    destroy = menuKeys(menu, vi.fn())?.destroy ?? (() => undefined);
    expect(document.activeElement?.textContent).toBe('Find');
    press('ArrowDown');
    press('ArrowDown');
    expect(document.activeElement?.textContent).toBe('Find');
  });

  it('does nothing with the arrows in a menu without options', () => {
    document.body.innerHTML = '<div id="menu"></div>';
    menu = document.getElementById('menu') as HTMLElement;
    close = vi.fn<() => void>();
    destroy = menuKeys(menu, close)?.destroy ?? (() => undefined);
    expect(() => press('ArrowDown')).not.toThrow();
    expect(close).not.toHaveBeenCalled();
  });
});
