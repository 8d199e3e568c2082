import { describe, expect, it } from 'vitest';
import { undoDirection } from './undo-keys';

const press = (key: string, held: Partial<Record<'ctrl' | 'shift' | 'alt' | 'meta', boolean>>) => ({
  key,
  ctrlKey: held.ctrl ?? false,
  shiftKey: held.shift ?? false,
  altKey: held.alt ?? false,
  metaKey: held.meta ?? false,
});

describe('undoDirection', () => {
  it.each([
    [press('z', { ctrl: true }), 'undo'],
    [press('Z', { ctrl: true, shift: true }), 'redo'],
    [press('z', { ctrl: true, shift: true }), 'redo'],
    [press('y', { ctrl: true }), 'redo'],
    [press('Y', { ctrl: true }), 'redo'],
    [press('y', { ctrl: true, shift: true }), null],
    [press('z', {}), null],
    [press('z', { ctrl: true, alt: true }), null],
    [press('z', { ctrl: true, meta: true }), null],
    [press('x', { ctrl: true }), null],
  ])('%j gives %s', (event, direction) => {
    expect(undoDirection(event)).toBe(direction);
  });
});
