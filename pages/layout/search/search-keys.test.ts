import { describe, expect, it } from 'vitest';
import { shortcutAction } from '../frame-actions';
import { findKeyRequest } from './search-keys';

const press = (
  key: string,
  modifiers: { shift?: boolean; alt?: boolean; meta?: boolean } = {},
) => ({
  key,
  ctrlKey: true,
  shiftKey: modifiers.shift ?? false,
  altKey: modifiers.alt ?? false,
  metaKey: modifiers.meta ?? false,
});

describe('findKeyRequest', () => {
  it.each([
    [press('f'), '/', { limited: false }],
    [press('f'), '/collection', { limited: true }],
    [press('F'), '/collection', { limited: true }],
    // Ctrl+F belongs to the pages with notes to find
    [press('f'), '/settings', null],
    [press('f'), '/quicknote', null],
    [press('f'), '/themeeditor', null],
    // other modifiers, other keys
    [press('f', { shift: true }), '/', null],
    [press('f', { alt: true }), '/collection', null],
    [press('f', { meta: true }), '/', null],
    [press('g'), '/', null],
    [{ ...press('f'), ctrlKey: false }, '/', null],
  ])('%j on %s asks for %j', (event, path, expected) => {
    expect(findKeyRequest(event, path)).toEqual(expected);
  });
});

describe('Ctrl+K', () => {
  it('is the search shortcut of every page', () => {
    expect(shortcutAction(press('k'))).toBe('search');
    expect(shortcutAction(press('K'))).toBe('search');
  });
});
