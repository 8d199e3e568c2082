import { describe, expect, it } from 'vitest';
import { belongsToInputMethod } from './input-method';

describe('belongsToInputMethod', () => {
  it.each([
    ['Enter while composing', { isComposing: true, keyCode: 13 }, true],
    ['the key that starts or ends a composition', { isComposing: false, keyCode: 229 }, true],
    ['both', { isComposing: true, keyCode: 229 }, true],
    ['a plain Enter', { isComposing: false, keyCode: 13 }, false],
    ['a key without a code', { isComposing: false, keyCode: 0 }, false],
  ])('%s: %s', (_name, press, composing) => {
    expect(belongsToInputMethod(press)).toBe(composing);
  });

  it('reads a real keyboard event', () => {
    const event = new KeyboardEvent('keydown', { key: 'Enter', isComposing: true });
    expect(belongsToInputMethod(event)).toBe(true);
    expect(belongsToInputMethod(new KeyboardEvent('keydown', { key: 'Enter' }))).toBe(false);
  });
});
