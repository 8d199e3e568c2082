import { describe, expect, it } from 'vitest';
import { isTextField } from './text-field';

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
