import { afterEach, describe, expect, it } from 'vitest';
import { focusTrap } from './focus-trap';

let destroy: (() => void) | undefined;
afterEach(() => {
  destroy?.();
  document.body.innerHTML = '';
});

function dialog(): HTMLElement {
  document.body.innerHTML = `
    <button id="outside">Outside</button>
    <div id="box" tabindex="-1">
      <button id="close">Close</button>
      <input id="name" />
      <button disabled>Greyed</button>
      <button id="approve">Rename</button>
    </div>`;
  const box = document.getElementById('box') as HTMLElement;
  destroy = focusTrap(box)?.destroy;
  return box;
}

function tab(shift = false, key = 'Tab'): KeyboardEvent {
  const event = new KeyboardEvent('keydown', {
    key,
    code: 'Tab',
    shiftKey: shift,
    bubbles: true,
    cancelable: true,
  });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return event;
}

const focusedId = () => document.activeElement?.id;

describe('focusTrap', () => {
  it('takes the focus for a dialog opened while it is outside', async () => {
    document.getElementById('outside')?.focus();
    dialog();
    await Promise.resolve();
    expect(focusedId()).toBe('box');
  });

  it.each([
    ['Tab on the last control goes to the first', 'approve', false, 'Tab', 'close'],
    ['Shift+Tab on the first goes to the last', 'close', true, 'Tab', 'approve'],
    ['Shift+Tab as WebKitGTK names it', 'close', true, 'Unidentified', 'approve'],
    ['Tab on the dialog itself goes to the first control', 'box', false, 'Tab', 'close'],
  ])('%s', (_name, from, shift, key, to) => {
    dialog();
    document.getElementById(from)?.focus();
    const event = tab(shift, key);
    expect([event.defaultPrevented, focusedId()]).toEqual([true, to]);
  });

  it('leaves Tab between controls inside to the web view', () => {
    dialog();
    document.getElementById('close')?.focus();
    expect(tab().defaultPrevented).toBe(false);
  });
});
