import { describe, expect, it } from 'vitest';
import { historyStep, isTextField } from './history-keys';

const press = (
  key: string,
  modifiers: Partial<Record<'alt' | 'ctrl' | 'shift' | 'meta', boolean>>,
) => ({
  key,
  altKey: modifiers.alt ?? false,
  ctrlKey: modifiers.ctrl ?? false,
  shiftKey: modifiers.shift ?? false,
  metaKey: modifiers.meta ?? false,
});

describe('historyStep', () => {
  it.each([
    [press('ArrowLeft', { alt: true }), false, 'back'],
    [press('ArrowRight', { alt: true }), false, 'forward'],
    [press('ArrowLeft', {}), false, null],
    [press('ArrowLeft', { alt: true, shift: true }), false, null],
    [press('ArrowLeft', { alt: true, ctrl: true }), false, null],
    [press('ArrowRight', { alt: true, meta: true }), false, null],
    [press('ArrowUp', { alt: true }), false, null],
    [press('Alt', { alt: true }), false, null],
    // In a text field the key stays the field's.
    [press('ArrowLeft', { alt: true }), true, null],
    [press('ArrowRight', { alt: true }), true, null],
  ])('%j (in a text field: %s) gives %s', (event, inTextField, step) => {
    expect(historyStep(event, inTextField)).toBe(step);
  });
});

describe('isTextField', () => {
  const make = (html: string): Element => {
    const holder = document.createElement('div');
    holder.innerHTML = html;
    document.body.append(holder);
    return holder.querySelector('[data-probe]') as Element;
  };

  it.each([
    ['<input data-probe>', true],
    ['<input type="text" data-probe>', true],
    ['<input type="search" data-probe>', true],
    ['<textarea data-probe></textarea>', true],
    ['<div contenteditable="true" data-probe></div>', true],
    ['<div contenteditable="true"><b data-probe>x</b></div>', true],
    ['<input type="checkbox" data-probe>', false],
    ['<input type="range" data-probe>', false],
    ['<button data-probe>x</button>', false],
    ['<div contenteditable="false" data-probe></div>', false],
    ['<div tabindex="0" data-probe></div>', false],
  ])('%s: %s', (html, expected) => {
    expect(isTextField(make(html))).toBe(expected);
  });

  it('is false without an element', () => {
    expect(isTextField(null)).toBe(false);
  });
});
