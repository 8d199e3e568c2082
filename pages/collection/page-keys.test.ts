import { describe, expect, it } from 'vitest';
import { pageKeyAction, pageKeySuppressesDefault } from './page-keys';

const press = (
  key: string,
  ctrlKey = false,
  target: EventTarget | null = document.body,
  defaultPrevented = false,
) => ({ key, ctrlKey, target, defaultPrevented });

describe('pageKeyAction', () => {
  it.each([
    ['Ctrl+A', press('a', true), 'selectAll'],
    ['Ctrl+A with Caps Lock', press('A', true), 'selectAll'],
    ['Ctrl+D', press('d', true), 'deselectAll'],
    ['Escape', press('Escape'), 'deselectAll'],
    ['Escape that closed a menu', press('Escape', false, document.body, true), null],
    ['a alone', press('a'), null],
    ['Ctrl+S', press('s', true), null],
    ['Ctrl+A in a text field', press('a', true, document.createElement('input')), null],
    ['Ctrl+D in a text field', press('d', true, document.createElement('input')), 'deselectAll'],
  ])('%s', (_case, keyPress, action) => {
    expect(pageKeyAction(keyPress)).toBe(action);
  });

  it('keeps the default of Escape only', () => {
    expect(['a', 'd', 'Escape'].map((key) => pageKeySuppressesDefault({ key }))).toEqual([
      true,
      true,
      false,
    ]);
  });
});
