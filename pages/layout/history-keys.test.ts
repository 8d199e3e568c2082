import { describe, expect, it } from 'vitest';
import { historyStep } from './history-keys';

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
    [press('ArrowLeft', { alt: true }), 'back'],
    [press('ArrowRight', { alt: true }), 'forward'],
    [press('ArrowLeft', {}), null],
    [press('ArrowLeft', { alt: true, shift: true }), null],
    [press('ArrowLeft', { alt: true, ctrl: true }), null],
    [press('ArrowRight', { alt: true, meta: true }), null],
    [press('ArrowUp', { alt: true }), null],
    [press('Alt', { alt: true }), null],
  ])('%j gives %s', (event, step) => {
    expect(historyStep(event)).toBe(step);
  });
});
